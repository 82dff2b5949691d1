// The same-2D group cache of a choosing session: built once from the
// same-shape searches, read by id during the session. Groups keep their
// members by uuid and resolve them in the scene at every lookup, so a
// member removed (or freed) meanwhile is never handed out.
#include "workspace/SameShapeGroups.h"

#include "scene/Mesh.h"
#include "scene/MeshUuids.h"

#include <set>
#include <unordered_map>

void SameShapeGroups::build(Choose2DSameGroupMode mode)
{
    clear();
    if (mode == Choose2DSameGroupMode::SameCircle)
        buildCircleGroups();
    else if (mode == Choose2DSameGroupMode::SameShape)
        buildShapeGroups();
    else
        return;
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (const std::string& id : groups[i])
            groupIndex[id] = static_cast<int>(i);
}

void SameShapeGroups::buildCircleGroups()
{
    for (const SameCircleGroup2D& group : findSameCircles()) {
        circleGroups.push_back(Same2DCircleGroup{group.diameter, meshUuids(group.meshes)});
        groups.push_back(meshUuids(group.meshes));
    }
}

// Circles, then rectangles, then the boxes of the outlines neither took.
void SameShapeGroups::buildShapeGroups()
{
    std::set<const Mesh*> taken;
    for (const SameCircleGroup2D& group : findSameCircles()) {
        groups.push_back(meshUuids(group.meshes));
        taken.insert(group.meshes.begin(), group.meshes.end());
    }
    for (const SameSizeGroup2D& group : findSameRectangles()) {
        groups.push_back(meshUuids(group.meshes));
        taken.insert(group.meshes.begin(), group.meshes.end());
    }
    for (const SameSizeGroup2D& group : findSameBoxes()) {
        std::vector<std::string> rest;
        for (const Mesh* mesh : group.meshes)
            if (mesh && !taken.count(mesh))
                rest.push_back(mesh->uuid);
        if (!rest.empty())
            groups.push_back(std::move(rest));
    }
}

void SameShapeGroups::clear()
{
    groups.clear();
    groupIndex.clear();
    circleGroups.clear();
}

std::vector<Mesh*> SameShapeGroups::groupOf(Mesh* mesh) const
{
    if (!mesh)
        return {};
    const auto entry = groupIndex.find(mesh->uuid);
    if (entry == groupIndex.end())
        return {mesh};
    const std::unordered_map<std::string, Mesh*> present = same2dcache::presentMeshes(mainScene());
    std::vector<Mesh*> group;
    for (const std::string& id : groups[static_cast<std::size_t>(entry->second)]) {
        const auto found = present.find(id);
        if (found != present.end())
            group.push_back(found->second);
    }
    return group;
}

std::vector<Mesh*> SameShapeGroups::applyPick(const std::vector<Mesh*>& picked,
                                              const std::vector<Mesh*>& current, bool toggle) const
{
    if (picked.empty())
        return current;
    std::vector<Mesh*> group = groupOf(picked.front());
    if (group.empty())
        group = picked;
    return same2dcache::applyPick(group, current, toggle);
}

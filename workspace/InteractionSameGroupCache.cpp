// The same-2D group cache of a choosing session: built once from the
// same-shape searches, read by id during the session.
#include "workspace/Interaction.h"

#include "scene/Mesh.h"
#include "scene/MeshUuids.h"

#include <set>
#include <unordered_map>

void Interaction::buildSame2DGroupCache(Choose2DSameGroupMode mode)
{
    clearSame2DGroupCache();
    if (mode == Choose2DSameGroupMode::SameCircle) {
        for (const SameCircleGroup2D& group : FindSameCircle2DFromScene()) {
            same2DCircleGroups.push_back(
                Same2DCircleGroup{group.diameter, meshUuids(group.meshes)});
            same2DGroups.push_back(meshUuids(group.meshes));
        }
    } else if (mode == Choose2DSameGroupMode::SameShape) {
        std::set<const Mesh*> taken;
        for (const SameCircleGroup2D& group : FindSameCircle2DFromScene()) {
            same2DGroups.push_back(meshUuids(group.meshes));
            taken.insert(group.meshes.begin(), group.meshes.end());
        }
        for (const SameSizeGroup2D& group : FindSameRect2DFromScene()) {
            same2DGroups.push_back(meshUuids(group.meshes));
            taken.insert(group.meshes.begin(), group.meshes.end());
        }
        for (const SameSizeGroup2D& group : FindSameBox2DFromScene()) {
            std::vector<std::string> rest;
            for (const Mesh* mesh : group.meshes)
                if (mesh && !taken.count(mesh))
                    rest.push_back(mesh->uuid);
            if (!rest.empty())
                same2DGroups.push_back(std::move(rest));
        }
    } else {
        return;
    }
    for (std::size_t i = 0; i < same2DGroups.size(); ++i)
        for (const std::string& id : same2DGroups[i])
            same2DGroupIndex[id] = static_cast<int>(i);
}

void Interaction::clearSame2DGroupCache()
{
    same2DGroups.clear();
    same2DGroupIndex.clear();
    same2DCircleGroups.clear();
}

std::vector<Mesh*> Interaction::getSameGroupMeshes(Mesh* mesh) const
{
    if (!mesh)
        return {};
    const auto entry = same2DGroupIndex.find(mesh->uuid);
    if (entry == same2DGroupIndex.end())
        return {mesh};
    const std::unordered_map<std::string, Mesh*> present = same2dcache::presentMeshes(getScene());
    std::vector<Mesh*> group;
    for (const std::string& id : same2DGroups[static_cast<std::size_t>(entry->second)]) {
        const auto found = present.find(id);
        if (found != present.end())
            group.push_back(found->second);
    }
    return group;
}

std::vector<Mesh*> Interaction::applySame2DGroupPick(const std::vector<Mesh*>& picked,
                                                     const std::vector<Mesh*>& current,
                                                     bool toggle) const
{
    if (picked.empty())
        return current;
    std::vector<Mesh*> group = getSameGroupMeshes(picked.front());
    if (group.empty())
        group = picked;
    return same2dcache::applyPick(group, current, toggle);
}

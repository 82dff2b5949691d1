// Outline groups for the offset engine (an outer outline with its holes)
// and the order in which the strategies visit groups and single outlines.

#include "toolpath/engine/GroupOrdering.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Scene.h"

#include <vector>

namespace {

// The number of containers above `index`; a chain longer than the list
// (which nesting cannot make) stops counting there.
size_t ancestorCount(const std::vector<int>& parents, size_t index)
{
    size_t count = 0;
    for (int up = parents[index]; up >= 0 && count <= parents.size();
         up = parents[static_cast<size_t>(up)])
        ++count;
    return count;
}

} // namespace

std::vector<std::vector<Mesh*>>
PathGenerator::groupMeshesForOffset(const std::vector<Mesh*>& meshes, bool world)
{
    std::vector<std::vector<Mesh*>> groups;
    const std::vector<int> parents = computeInsideOrNot(meshes, world);
    if (parents.size() != meshes.size())
        return groups;
    std::vector<std::vector<size_t>> children(meshes.size());
    for (size_t i = 0; i < parents.size(); ++i)
        if (parents[i] >= 0 && static_cast<size_t>(parents[i]) < meshes.size())
            children[static_cast<size_t>(parents[i])].push_back(i);
    std::vector<bool> visited(meshes.size(), false);
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (visited[i])
            continue;
        visited[i] = true;
        const int parent = parents[i];
        if (parent == -1) {
            if (children[i].empty())
                groups.push_back({meshes[i]});
            continue;
        }
        if (parent < 0 || static_cast<size_t>(parent) >= meshes.size())
            continue;
        if (ancestorCount(parents, i) % 2 == 1) {
            // A hole: its outer outline with all the outline's holes.
            const auto outer = static_cast<size_t>(parent);
            std::vector<Mesh*> group{meshes[outer]};
            for (size_t child : children[outer]) {
                group.push_back(meshes[child]);
                visited[child] = true;
            }
            groups.push_back(std::move(group));
        } else if (children[i].empty()) {
            // An island inside a hole is an outer outline of its own.
            groups.push_back({meshes[i]});
        }
    }
    return groups;
}

void PathGenerator::SortMeshes(std::vector<std::vector<Mesh*>>& groups, const ContourParam& param)
{
    if (scene != nullptr)
        GroupOrdering::sortGroups(*scene, groups, param);
}

void PathGenerator::SortMeshes_General(std::vector<Mesh*>& meshes, const ContourParam& param)
{
    if (scene != nullptr)
        GroupOrdering::sortMeshes(*scene, meshes, param);
}

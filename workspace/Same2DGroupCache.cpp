/*
 * Applies the pick of a whole group to a selection, either replacing it or toggling the group as
 * one unit, and indexes the scene's meshes by uuid so that stored ids can be turned back into
 * pointers.
 */
#include "workspace/Same2DGroupCache.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>

namespace same2dcache {

std::vector<Mesh*> applyPick(const std::vector<Mesh*>& group, const std::vector<Mesh*>& current,
                             bool toggle)
{
    if (!toggle)
        return group;
    const auto inCurrent = [&current](const Mesh* mesh) {
        return std::find(current.begin(), current.end(), mesh) != current.end();
    };
    // Decided once, before anything changes, so a partly selected group is removed, not completed:
    // group {A, B} on current {A} leaves nothing.
    const bool selected = std::any_of(group.begin(), group.end(),
                                      [&](const Mesh* mesh) { return mesh && inCurrent(mesh); });
    std::vector<Mesh*> result = current;
    for (Mesh* member : group) {
        if (!member)
            continue;
        // Searching the growing result, not `current`, keeps a member listed twice in the group
        // from being added twice.
        const auto at = std::find(result.begin(), result.end(), member);
        if (!selected && at == result.end())
            result.push_back(member);
        else if (selected && at != result.end())
            result.erase(at);
    }
    return result;
}

std::unordered_map<std::string, Mesh*> presentMeshes(Scene* scene)
{
    std::unordered_map<std::string, Mesh*> byId;
    if (!scene)
        return byId;
    for (auto& [name, meshes] : scene->layers)
        for (Mesh* top : meshes)
            if (top)
                top->traverse([&byId](Mesh* mesh) { byId.emplace(mesh->uuid, mesh); });
    return byId;
}

} // namespace same2dcache

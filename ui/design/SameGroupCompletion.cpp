/*
 * Compares a reported selection with the previous one and widens it to whole groups supplied by
 * the callbacks. An additive click is replayed on the previous selection through the toggle, while
 * a plain click is expanded directly. The outcome is then checked against the report, so that a
 * value comes back only when the selection has to change.
 */
#include "ui/design/SameGroupCompletion.h"

#include <unordered_set>

namespace SameGroupCompletion {

namespace {

using MeshSet = std::unordered_set<const Mesh*>;

MeshSet setOf(const std::vector<Mesh*>& meshes)
{
    return MeshSet(meshes.begin(), meshes.end());
}

std::vector<Mesh*> additiveResult(const std::vector<Mesh*>& reported,
                                  const std::vector<Mesh*>& previous, const GroupOf& groupOf,
                                  const ToggleGroup& toggle)
{
    const MeshSet before = setOf(previous);
    const MeshSet now = setOf(reported);
    // What the click added, then what it removed.
    std::vector<Mesh*> changed;
    for (Mesh* mesh : reported)
        if (!before.count(mesh))
            changed.push_back(mesh);
    for (Mesh* mesh : previous)
        if (!now.count(mesh))
            changed.push_back(mesh);
    if (changed.empty())
        return reported;

    std::vector<Mesh*> representatives;
    MeshSet seen;
    for (Mesh* mesh : changed) {
        if (!mesh)
            continue;
        const std::vector<Mesh*> group = groupOf(mesh);
        // The first mesh stands for its group, so groupOf must give the same first mesh for each
        // member; three changed meshes of one group then toggle it once, not three times.
        if (group.empty() || !seen.insert(group.front()).second)
            continue;
        representatives.push_back(group.front());
    }
    // Starts from the previous selection, not the report, so that a mesh the click has already
    // added is not toggled off again.
    std::vector<Mesh*> result = previous;
    for (Mesh* representative : representatives)
        result = toggle({representative}, result);
    return result;
}

std::vector<Mesh*> plainResult(const std::vector<Mesh*>& reported, const GroupOf& groupOf)
{
    std::vector<Mesh*> result;
    MeshSet seen;
    for (Mesh* mesh : reported) {
        if (!mesh)
            continue;
        for (Mesh* member : groupOf(mesh))
            if (member && seen.insert(member).second)
                result.push_back(member);
    }
    return result;
}

} // namespace

std::optional<std::vector<Mesh*>> complete(const std::vector<Mesh*>& reported,
                                           const std::vector<Mesh*>& previous, bool additive,
                                           const GroupOf& groupOf, const ToggleGroup& toggle)
{
    const std::vector<Mesh*> result = additive ? additiveResult(reported, previous, groupOf, toggle)
                                               : plainResult(reported, groupOf);
    const MeshSet members = setOf(result);
    // Equal size and full membership count as the same selection; the order does not matter.
    bool same = result.size() == reported.size();
    for (Mesh* mesh : reported)
        same = same && members.count(mesh);
    if (same)
        return std::nullopt;
    return result;
}

} // namespace SameGroupCompletion

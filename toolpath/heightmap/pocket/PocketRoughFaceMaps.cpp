/*
 * Cleans, merges and subtracts maps from a mesh key to face ids. Merging and cleaning leave each
 * list they touch sorted without repeats, and subtraction relies on that order for its binary
 * search. Lists that end up empty lose their entry in cleaning and subtraction.
 */
#include "toolpath/heightmap/pocket/PocketRoughFaceMaps.h"

#include <algorithm>

namespace PocketRoughFaceMaps {

namespace {

void sortUnique(std::vector<int>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

} // namespace

void normalizeFaceSelectionMap(StepFaceSelectionMap& map)
{
    for (auto it = map.begin(); it != map.end();) {
        std::vector<int>& ids = it->second;
        ids.erase(std::remove_if(ids.begin(), ids.end(), [](int id) { return id <= 0; }),
                  ids.end());
        sortUnique(ids);
        // Erasing yields the next valid iterator, so the loop must not advance again. A list of 5,
        // 0, 3, 5, -1 ends as 3, 5.
        it = it->first.empty() || ids.empty() ? map.erase(it) : std::next(it);
    }
}

void mergeFaceSelectionMap(StepFaceSelectionMap& target, const StepFaceSelectionMap& source)
{
    for (const auto& [key, ids] : source) {
        if (key.empty() || ids.empty())
            continue;
        std::vector<int>& into = target[key];
        // The two maps must differ, since a vector cannot insert its own range. Ids of 0 or below
        // are not filtered here.
        into.insert(into.end(), ids.begin(), ids.end());
        sortUnique(into);
    }
}

void removeFaceSelection(StepFaceSelectionMap& target, const StepFaceSelectionMap& excluded)
{
    if (target.empty() || excluded.empty())
        return;
    for (auto it = target.begin(); it != target.end();) {
        std::vector<int>& ids = it->second;
        const auto out = excluded.find(it->first);
        if (out != excluded.end() && !ids.empty() && !out->second.empty()) {
            const std::vector<int>& drop = out->second;
            ids.erase(std::remove_if(ids.begin(), ids.end(),
                                     [&drop](int id) {
                                         return std::binary_search(drop.begin(), drop.end(), id);
                                     }),
                      ids.end());
        }
        // Runs for keys without a match too, so entries that were already unusable also go.
        it = it->first.empty() || ids.empty() ? target.erase(it) : std::next(it);
    }
}

} // namespace PocketRoughFaceMaps

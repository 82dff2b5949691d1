#include "toolpath/engine/DrillUnits.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"

#include <algorithm>
#include <utility>

using ClosedHoleProcessingUnit = StepFaceSelection::StepFaceProcessingUnit;

namespace DrillUnits {

namespace {

// The neighbours of face `id` (1-based) on the model; none outside the
// lists.
const std::vector<int32_t>& faceNeighbours(const Mesh& mesh, int32_t id)
{
    static const std::vector<int32_t> none;
    const auto& lists = mesh.stepFaceCache->stepFaceNeighbours;
    if (id < 1 || static_cast<size_t>(id) > lists.size())
        return none;
    return lists[static_cast<size_t>(id) - 1];
}

// The committed faces of the unit, split into groups connected through the
// model's face neighbours: seeds in committed order, each group grown depth
// first and sorted.
std::vector<std::vector<int32_t>> connectedCommittedFaces(const ClosedHoleProcessingUnit& unit,
                                                          const std::vector<int32_t>& committed)
{
    std::vector<int32_t> kept;
    for (int32_t id : committed)
        if (std::find(unit.faceIds.begin(), unit.faceIds.end(), id) != unit.faceIds.end() &&
            std::find(kept.begin(), kept.end(), id) == kept.end())
            kept.push_back(id);
    std::vector<int32_t> visited;
    auto isKept = [&](int32_t id) { return std::find(kept.begin(), kept.end(), id) != kept.end(); };
    auto isVisited = [&](int32_t id) {
        return std::find(visited.begin(), visited.end(), id) != visited.end();
    };
    std::vector<std::vector<int32_t>> groups;
    for (int32_t seed : kept) {
        if (isVisited(seed))
            continue;
        std::vector<int32_t> group;
        std::vector<int32_t> stack{seed};
        visited.push_back(seed);
        while (!stack.empty()) {
            const int32_t face = stack.back();
            stack.pop_back();
            group.push_back(face);
            for (int32_t next : faceNeighbours(*unit.mesh, face))
                if (isKept(next) && !isVisited(next)) {
                    visited.push_back(next);
                    stack.push_back(next);
                }
        }
        std::sort(group.begin(), group.end());
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace

// The units to drill: whole holes whose faces are all committed, the
// committed parts of the others group by group, committed faces outside
// holes one by one; models without a committed face are dropped.
std::vector<ClosedHoleProcessingUnit> drillUnits(const std::vector<ClosedHoleProcessingUnit>& units)
{
    std::vector<ClosedHoleProcessingUnit> out;
    for (const ClosedHoleProcessingUnit& unit : units) {
        // A model without a committed face stands whole: nothing chosen to
        // drill on it.
        if (unit.mesh == nullptr || unit.faceIds.empty())
            continue;
        const std::vector<int32_t> committed =
            StepFaceSelection::collectCommittedStepFaceIds(unit.mesh);
        if (committed.empty())
            continue;
        const bool whole = std::all_of(unit.faceIds.begin(), unit.faceIds.end(), [&](int32_t id) {
            return std::find(committed.begin(), committed.end(), id) != committed.end();
        });
        if (whole) {
            out.push_back(unit);
            continue;
        }
        for (std::vector<int32_t>& faces : connectedCommittedFaces(unit, committed)) {
            ClosedHoleProcessingUnit part;
            part.mesh = unit.mesh;
            part.faceIds = std::move(faces);
            out.push_back(std::move(part));
        }
    }
    return out;
}

} // namespace DrillUnits

/*
 * Answers whether a group of faces, such as the walls of a hole, borders on a floor at a given
 * height. Both public queries take the same walk through anyNeighbourOutside and differ in the
 * test they hand it: one accepts planes facing up and drill points, the other such planes only.
 * Face indices start at 1, so the neighbours of face g stand at faceNeighbours[g - 1].
 */
#include "cad/step/StepFaceSelection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace StepFaceSelection {

namespace {

// Tries the place where the record of this face normally stands, then searches them all, so
// records in another order still work. The pointer leads into the caller's vector; null means no
// record has this index.
const StepFaceRecord* recordOfFace(const std::vector<StepFaceRecord>& records, int32_t index)
{
    if (index >= 1 && static_cast<std::size_t>(index) <= records.size() &&
        records[static_cast<std::size_t>(index - 1)].faceIndex == index)
        return &records[static_cast<std::size_t>(index - 1)];
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const StepFaceRecord& r) { return r.faceIndex == index; });
    return it == records.end() ? nullptr : &*it;
}

bool isUpFacingPlaneAt(const StepFaceRecord& r, double z)
{
    if (r.surfaceKind != StepSurfaceKind::Plane)
        return false;
    const float length = glm::length(r.axis);
    if (!(length > 1e-6f) || !(length <= 1e6f))
        return false;
    // The first test allows a tilt of about 0.8 degrees, the second refuses planes facing down.
    if (!(std::abs(r.axis.z) / length >= 0.9999f) || !(r.axis.z / length > 0.0f))
        return false;
    const bool range = std::isfinite(r.zMin) && std::isfinite(r.zMax) && r.zMax >= r.zMin;
    // Takes the middle of the z range, or the centroid when the range is unusable. A plane from
    // -10.1 to -10.0 has height -10.05 and matches a z of -10.
    const double height = range ? (r.zMin + r.zMax) / 2.0 : r.centroid.z;
    return std::isfinite(height) && std::abs(height - z) <= 0.15;
}

// A cone hanging from the hole's lowest height whose every neighbour is a
// wall of the hole: a drill's point closing the bore, where an exit
// chamfer would also meet the face below it.
bool isDrillPointAt(const StepFaceRecord& r, double z, const std::vector<int32_t>& group,
                    const std::vector<std::vector<int32_t>>& faceNeighbours)
{
    // The cone's top must meet the given height and its bottom must lie below it. At z = 0 a cone
    // from -2 to 0 passes, while one from 0 to 2 fails.
    if (r.surfaceKind != StepSurfaceKind::Cone || !std::isfinite(r.zMin) ||
        !std::isfinite(r.zMax) || std::abs(r.zMax - z) > 0.15 || !(r.zMin < z - 0.01))
        return false;
    if (r.faceIndex < 1 || static_cast<std::size_t>(r.faceIndex) > faceNeighbours.size())
        return false;
    const std::vector<int32_t>& around = faceNeighbours[static_cast<std::size_t>(r.faceIndex - 1)];
    // The check for an empty list matters because all_of is true on one, and a cone without known
    // neighbours would pass.
    return !around.empty() && std::all_of(around.begin(), around.end(), [&](int32_t n) {
        return n == r.faceIndex || std::find(group.begin(), group.end(), n) != group.end();
    });
}

// Whether a neighbour of a `group` face, outside the group, has a record
// for which `floor` holds: the one walk both floor questions take.
bool anyNeighbourOutside(const std::vector<int32_t>& group,
                         const std::vector<StepFaceRecord>& records,
                         const std::vector<std::vector<int32_t>>& faceNeighbours, double z,
                         const std::function<bool(const StepFaceRecord&)>& floor)
{
    // A height that is not finite can match nothing, so the walk is skipped.
    if (group.empty() || records.empty() || faceNeighbours.empty() || !std::isfinite(z))
        return false;
    for (int32_t g : group) {
        if (g < 1 || static_cast<std::size_t>(g) > faceNeighbours.size())
            continue;
        for (int32_t n : faceNeighbours[static_cast<std::size_t>(g - 1)]) {
            // Faces of the group cannot be their own floor.
            if (std::find(group.begin(), group.end(), n) != group.end())
                continue;
            const StepFaceRecord* r = recordOfFace(records, n);
            // Neighbours without a record are passed over, and the first match ends the walk.
            if (r && floor(*r))
                return true;
        }
    }
    return false;
}

} // namespace

bool hasAdjacentFloorAtHeight(const std::vector<int32_t>& group,
                              const std::vector<StepFaceRecord>& records,
                              const std::vector<std::vector<int32_t>>& faceNeighbours, double z)
{
    return anyNeighbourOutside(group, records, faceNeighbours, z, [&](const StepFaceRecord& r) {
        return isUpFacingPlaneAt(r, z) || isDrillPointAt(r, z, group, faceNeighbours);
    });
}

// Stricter than hasAdjacentFloorAtHeight: a bore that ends in a drill point alone gives false
// here.
bool hasAdjacentUpFacingPlaneAtHeight(const std::vector<int32_t>& group,
                                      const std::vector<StepFaceRecord>& records,
                                      const std::vector<std::vector<int32_t>>& faceNeighbours,
                                      double z)
{
    return anyNeighbourOutside(group, records, faceNeighbours, z,
                               [&](const StepFaceRecord& r) { return isUpFacingPlaneAt(r, z); });
}

} // namespace StepFaceSelection

/*
 * Decides whether a wall is the inside of a hole or the outside of a boss. threadWallSides asks
 * recordWallSide first, which answers from the STEP face records, and falls back on rayWallSide,
 * which probes the model from above. recordWallRadius reads a radius from the same records for the
 * tool-room check.
 */
#include "toolpath/special/ThreadWallSide.h"

#include "cad/step/StepFaceCache.h"
#include "geometry/MathConstants.h"

#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace SpecialPaths {

ThreadWallSide rayWallSide(const std::vector<glm::vec3>& points, const glm::mat4& activeWorld,
                           const WallRayCast& cast)
{
    if (points.empty())
        return Undetermined;
    glm::vec3 lo = points.front();
    glm::vec3 hi = points.front();
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (std::abs(hi.z - lo.z) < 1e-6f)
        return Undetermined;
    const float zMid = (lo.z + hi.z) / 2.0f;
    const glm::vec4 centre =
        activeWorld * glm::vec4((lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, zMid, 1.0f);
    // Far above in the world, whichever way the work Z axis points there.
    const float height = activeWorld[2][2] >= 0.0f ? 100000.0f : -100000.0f;
    // The start point is lifted in world coordinates and brought back, because the ray is cast in
    // work coordinates.
    const glm::vec3 origin(glm::inverse(activeWorld) * glm::vec4(centre.x, centre.y, height, 1.0f));
    float distance = 0.0f;
    if (!cast || !cast(origin, glm::vec3(0.0f, 0.0f, -1.0f), distance))
        return Inner;
    // A hit above mid height means material fills the middle. With the origin at 100000 and a
    // distance of 99995 the hit is at z 5: a wall with its middle at 2 is Outer, one with its
    // middle at 8 is Inner. No hit at all also counts as Inner, as in a through hole.
    return origin.z - distance < zMid ? Inner : Outer;
}

namespace {

// Returns a pointer into `records`, valid only while that vector is unchanged.
const StepFaceRecord* firstRecordOf(const std::vector<StepFaceRecord>& records, int32_t id)
{
    for (const StepFaceRecord& record : records)
        if (record.faceIndex == id)
            return &record;
    return nullptr;
}

bool isUprightRoundWall(const StepFaceRecord& record)
{
    // Within one degree of the work Z axis.
    constexpr double kUpright = 0.9998476951563913;
    // The half angle is converted from radians: 0.01 is about 0.57 degrees and passes, 0.02 is
    // about 1.15 and fails.
    const bool round =
        record.surfaceKind == 1 ||
        (record.surfaceKind == 3 && std::abs(record.semiAngle) * Math::kDegPerRad < 1.0);
    if (!round || record.blendRole != 0)
        return false;
    if (!std::isfinite(record.radius) || record.radius <= 0.01)
        return false;
    const float length = std::sqrt(record.axis.x * record.axis.x + record.axis.y * record.axis.y +
                                   record.axis.z * record.axis.z);
    // Written as a negation so that a NaN length is rejected too.
    if (!(length <= 1000000.0f) || length < 1e-6f)
        return false;
    return std::abs(record.axis.z) / length >= kUpright;
}

} // namespace

// One missing, unsuitable or disagreeing face fails the whole wall. `side` is written only on
// success, so the caller's initial value survives a failure.
bool recordWallSide(const std::vector<StepFaceRecord>& records, const std::vector<int32_t>& faceIds,
                    ThreadWallSide& side)
{
    if (faceIds.empty())
        return false;
    bool concave = false;
    for (size_t k = 0; k < faceIds.size(); ++k) {
        const StepFaceRecord* record = firstRecordOf(records, faceIds[k]);
        if (record == nullptr || !isUprightRoundWall(*record))
            return false;
        if (k == 0)
            concave = record->isInternal;
        else if (record->isInternal != concave)
            return false;
    }
    side = concave ? Inner : Outer;
    return true;
}

// Unlike recordWallSide, faces without a record are skipped, and the first usable radius wins.
bool recordWallRadius(const std::vector<StepFaceRecord>& records,
                      const std::vector<int32_t>& faceIds, double& radius)
{
    for (int32_t id : faceIds) {
        const StepFaceRecord* record = firstRecordOf(records, id);
        if (record == nullptr)
            continue;
        const double r = record->inClosedHole && record->closedHoleRadius > 0.01
                             ? record->closedHoleRadius
                             : record->radius;
        if (std::isfinite(r) && r > 0.01) {
            radius = r;
            return true;
        }
    }
    return false;
}

} // namespace SpecialPaths

#pragma once
// Which side of a picked wall a 3D thread goes: inside a hole or outside a
// boss, from the STEP face records of the wall or by a ray cast straight
// down its middle, and the radius the wall is checked against the tool.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

struct StepFaceRecord;

namespace SpecialPaths {

enum ThreadWallSide : int {
    Inner = 0,        // the inside of a hole: inner thread passes
    Undetermined = 1, // no side found: the wall gets no passes
    Outer = 2,        // the outside of a boss: outer thread passes
};

// Casts a ray from `origin` along `direction`; true on a hit, with the hit
// distance (in units of the direction's length) written to `distance`.
using WallRayCast =
    std::function<bool(const glm::vec3& origin, const glm::vec3& direction, float& distance)>;

// The side of a wall from its points in work coordinates: a ray from far
// above the box centre (above in the world, `activeWorld` being the active
// coordinate node's world matrix) straight down the work Z axis. A miss
// (a through hole) or a hit below the wall's mid height (a hole's floor)
// is Inner; a hit at or above it (a boss's top) is Outer. Undetermined
// without points or for a wall of no height.
ThreadWallSide rayWallSide(const std::vector<glm::vec3>& points, const glm::mat4& activeWorld,
                           const WallRayCast& cast);

// The side from the current face records of a STEP model: every face of
// `faceIds` must have a record (the first of its id) of an upright round
// wall (a cylinder, or a cone under one degree, no blend, radius above
// 0.01, axis within one degree of the work Z axis) as concave as the first
// face; then a concave wall is Inner, a convex one Outer. False, `side`
// untouched, when any face fails or there are no faces.
bool recordWallSide(const std::vector<StepFaceRecord>& records, const std::vector<int32_t>& faceIds,
                    ThreadWallSide& side);

// The radius of the first face of `faceIds` whose record gives a usable one
// (finite, above 0.01): its hole's radius when it lies in a hole whose
// radius is above 0.01, else its own. False, `radius` untouched, when none.
bool recordWallRadius(const std::vector<StepFaceRecord>& records,
                      const std::vector<int32_t>& faceIds, double& radius);

} // namespace SpecialPaths

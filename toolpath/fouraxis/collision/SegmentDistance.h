#pragma once
// The squared distance between two 3D segments, in single precision: the
// contour engine measures a cutter band's axis against layer atoms with it.

#include <glm/vec3.hpp>

namespace ToolCollision {

// Segment p1-q1 against segment p2-q2; a segment may be a point. Parallel
// segments start from the first segment's start before clamping.
float ClosestPointsBetweenSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                   const glm::vec3& q2);

} // namespace ToolCollision

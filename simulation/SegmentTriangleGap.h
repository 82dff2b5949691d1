#pragma once
// How near a straight stretch passes a triangle: the squared distance
// between their nearest points, 0 where the stretch crosses it. A cutter
// laid as its axis fattened by its radius is clear of a triangle exactly
// where its axis passes no nearer than that radius.

#include <glm/vec3.hpp>

namespace verdict {

// The stretch from p to q (a point where they meet) against the triangle
// a, b, c (a stretch or a point where it has no area).
double segmentTriangleGapSquared(const glm::dvec3& p, const glm::dvec3& q, const glm::dvec3& a,
                                 const glm::dvec3& b, const glm::dvec3& c);

} // namespace verdict

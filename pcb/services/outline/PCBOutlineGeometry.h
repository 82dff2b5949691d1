#pragma once
// Planar measures and the world-transform refresh that the board-outline
// code reads contours with: millimetres in the board's plane, in double
// precision.

#include <glm/vec2.hpp>

class Mesh;

namespace PCBOutlineGeometry {

// Brings the world matrices of `mesh` and all its ancestors up to date, the
// topmost ancestor first, so that each node reads a current parent. Null
// does nothing.
void syncTransformChain(Mesh* mesh);

// The squared planar distance, without a square root.
double distanceSquared(const glm::dvec2& a, const glm::dvec2& b);

// The distance from `point` to the segment from `start` to `end`; a segment
// whose squared length is at most 1e-18 counts as the point `start`.
double pointSegmentDistance(const glm::dvec2& point, const glm::dvec2& start,
                            const glm::dvec2& end);

} // namespace PCBOutlineGeometry

#pragma once
// The boundary loops of the part of a mesh's surface that faces a direction,
// seen in the XY plane: facing triangles are collected, edges shared by two
// of them cancel (an edge with a neighbour's corner on it, a T-junction, is
// split there first), and the remaining boundary edges are chained into
// closed loops. For the direction (0, 0, 1) an outer outline runs
// counter-clockwise and a hole clockwise.

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Mesh;

namespace MeshContours {

using Loop = std::vector<glm::dvec3>;

// Loops of at least 3 points (x, y, 0), the first point not repeated, in the
// order of the boundary edges they start from. Positions are mapped by
// toCoordinate * world when `toCoordinate` is given, else taken as stored.
// `box` grows by the corners of every facing triangle. A zero or non-finite
// direction gives nothing and leaves `box` alone. Triangle indices beyond
// the positions throw std::out_of_range with `box` unchanged.
std::vector<Loop> facingBoundaryLoops(Mesh* root, glm::AABB& box, const glm::vec3& direction,
                                      const glm::mat4* toCoordinate);

} // namespace MeshContours

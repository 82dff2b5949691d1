#pragma once
// The lower edge of a model's chosen faces (the whole model without a
// choice) as one ordered chain, for the chamfer that follows the edges
// below existing chamfer faces.

#include "geometry/Aabb.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

class Mesh;

namespace PocketFrame {

// The triangle edges at the kept triangles' lowest height that belong to a
// triangle rising above it (a flat floor's own diagonals are no edge),
// chained end to end, in the frame `worldToFrame` leads to; the longest
// chain when there are several, a closed one ending on its first point.
// `worldBox` gets the kept triangles' world box and `width` (when given)
// how far across the frame's XY plane the faces reach from the edge, the
// chamfer's width.
std::vector<glm::vec3> chamferLowerEdge(Mesh& mesh, const glm::mat4& worldToFrame,
                                        glm::AABB& worldBox, float* width = nullptr);

} // namespace PocketFrame

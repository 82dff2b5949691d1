#pragma once
// STL triangles from a mesh's triangle list (three positions a triangle),
// mapped into world coordinates. Knows no scene.

#include "geometry/Triangle_T.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace WorldStlTriangles {

// Appends one triangle per whole triple of `corners`, each corner mapped
// through `world` (no division), with the unit normal of
// (p2 - p1) x (p3 - p2); a triangle without area gets (0, 0, 1).
void appendTriangles(const std::vector<glm::vec3>& corners, const glm::mat4& world,
                     std::vector<Triangle_T>& out);

} // namespace WorldStlTriangles

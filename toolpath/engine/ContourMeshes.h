#pragma once
// The line meshes and heights of the mesh-contour operations: rings become
// kind-2 meshes of one segment per edge, placed under the active coordinate
// system; the floor grid's box gives the heights of the floor-grid variants.

#include "toolpath/engine/ContourRings.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class Material;
class Mesh;
class Scene;

namespace MeshContours {

// A line mesh (kind 2) named `name` of the ring's edges at height z, drawn in
// `colour` with `material` (which it takes). Not yet in a scene.
Mesh* makeLineMesh(const Ring2& ring, float z, const glm::vec3& colour, Material* material,
                   const std::string& name);

// The z of the floor grid's lower and upper world corners in the active
// coordinate system (`toCoordinate`); empty without a top-level "grid".
std::optional<std::pair<double, double>> floorGridRange(Scene& scene,
                                                        const glm::mat4& toCoordinate);

// The floor-grid height: hi when `top`, lo otherwise, the other one when the
// active coordinate system is seen from its back.
double floorGridHeight(Scene& scene, const std::pair<double, double>& range, bool top);

} // namespace MeshContours

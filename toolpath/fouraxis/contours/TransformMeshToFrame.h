#pragma once
// A mesh moved into the planning frame of the mesh-driven planner: turned by
// the frame's rotation, then shifted so the turned vertices are centred on
// the axis in x and y and the lowest sits at height 0.

#include "toolpath/fouraxis/contours/PlannerTriangleMesh.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace FourAxisContours {

// Writes the shift to translation. Without vertices the bounds come from the
// triangle corners; with neither the shift is zero.
TriangleMesh TransformMeshToFrame(const TriangleMesh& mesh, const glm::mat3& rotation,
                                  glm::vec3& translation);

} // namespace FourAxisContours

#pragma once
// The slice direction a mesh-driven planner chooses when none is given: of
// candidates spread over the upper half sphere, the one most surface runs
// along (normals perpendicular to it), weighted by triangle area.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace FourAxisContours {

// candidateCount <= 0 gives (0, 0, 1). Ties keep the earlier candidate, so a
// mesh without scoring triangles gives candidate 0.
glm::vec3 BestSliceDirection(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                             std::int32_t candidateCount);

} // namespace FourAxisContours

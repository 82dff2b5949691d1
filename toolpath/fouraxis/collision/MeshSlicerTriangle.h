#pragma once
// One workpiece triangle as the four-axis engine receives it: three corners
// in model coordinates, in order (the order sets the normal
// (v1 - v0) x (v2 - v0)).

#include <glm/vec3.hpp>

namespace ToolCollision {

struct MeshSlicerTriangle
{
    glm::vec3 v0{0.0f};
    glm::vec3 v1{0.0f};
    glm::vec3 v2{0.0f};
};

} // namespace ToolCollision

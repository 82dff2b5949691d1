#pragma once
// A workpiece as the contour planner reads it from a model file. The two
// lists are independent: a triangle carries its own corners, and the
// vertices only bound the planning frame.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"

#include <glm/vec3.hpp>

#include <vector>

namespace FourAxisContours {

struct TriangleMesh
{
    std::vector<glm::vec3> vertices;
    std::vector<ToolCollision::MeshSlicerTriangle> triangles;
};

} // namespace FourAxisContours

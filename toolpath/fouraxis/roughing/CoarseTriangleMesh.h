#pragma once
// The workpiece of the roughing planner, in model coordinates. The two lists
// are independent: a triangle carries its own corners and indexes nothing.
// The vertices place the planning frame and bound the stock; the triangles
// are sliced and score slice directions.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"

#include <glm/vec3.hpp>

#include <vector>

namespace CoarsePath4d {

struct TriangleMesh
{
    std::vector<glm::vec3> Vertices;
    std::vector<GeometryProcess::MeshSlicer::Triangle> Triangles;
};

} // namespace CoarsePath4d

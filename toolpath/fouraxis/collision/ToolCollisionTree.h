#pragma once
// The records of the collision model's bounding-box tree: the workpiece's
// triangles in planning coordinates with their boxes, and the tree's nodes.

#include <glm/vec3.hpp>

#include <cstdint>

namespace ToolCollision {

struct TriangleRecord
{
    glm::dvec3 vertex0{0.0};
    glm::dvec3 vertex1{0.0};
    glm::dvec3 vertex2{0.0};
    glm::dvec3 boxMin{0.0};
    glm::dvec3 boxMax{0.0};
};

struct MeshNode
{
    glm::dvec3 boxMin{0.0};
    glm::dvec3 boxMax{0.0};
    std::uint64_t first = 0; // half-open range of the model's triangles
    std::uint64_t end = 0;
    std::int32_t left = -1; // both -1 for a leaf
    std::int32_t right = -1;
    double maxRadius = 0.0; // largest hypot(x, y) over its vertices
};

} // namespace ToolCollision

#pragma once
// A family's OpenCASCADE solid as the audit measures it: its faces meshed
// finer than any road's tolerance.

#include <glm/vec3.hpp>

#include <vector>

class TopoDS_Shape;

namespace audit {

// Every three corners a triangle, wound counter-clockwise seen from
// outside.
std::vector<glm::vec3> meshOf(const TopoDS_Shape& shape);

} // namespace audit

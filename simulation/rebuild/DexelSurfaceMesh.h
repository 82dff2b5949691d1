#pragma once
// The rebuilt stock's surface: axis-aligned rectangles, each with four
// vertices of its own (no vertex is shared between quads), corners
// counter-clockwise seen from outside the material, and two triangles per
// quad with the same winding.
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace cutsim {

struct DexelSurfaceMesh
{
    std::vector<glm::vec3> vertices;
    std::vector<std::array<std::uint32_t, 4>> quads;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

} // namespace cutsim

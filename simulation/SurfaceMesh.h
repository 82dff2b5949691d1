#pragma once
// The stock's surface: float positions with unit normals and a 32-bit
// triangle list, each triangle counter-clockwise seen from outside.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tridexel {

struct SurfaceVertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
};

struct SurfaceMesh
{
    std::vector<SurfaceVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The half-open range of lattice cells [x0, x1) x [y0, y1) x [z0, z1) one
// brick owns.
struct BrickRange
{
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
    std::uint64_t z0 = 0;
    std::uint64_t x1 = 0;
    std::uint64_t y1 = 0;
    std::uint64_t z1 = 0;
};

} // namespace tridexel

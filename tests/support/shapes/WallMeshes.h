#pragma once
// Vertical walls made in code: a closed ring extruded from z0 to z1 into
// quads of two triangles, with `rows` bands of height. Outer walls face
// away from a counter-clockwise ring; pass the ring reversed for the walls
// of a pocket, which face into it. No caps: the detectors here look at
// walls and their slices only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace brenwick::test::shapes {

struct TriangleSoup
{
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

inline void addWalls(TriangleSoup& soup, const std::vector<glm::dvec2>& ring, float z0, float z1,
                     int rows = 1)
{
    const uint32_t n = static_cast<uint32_t>(ring.size());
    const uint32_t base = static_cast<uint32_t>(soup.positions.size());
    for (int r = 0; r <= rows; ++r) {
        const float z = z0 + (z1 - z0) * static_cast<float>(r) / static_cast<float>(rows);
        for (const glm::dvec2& p : ring)
            soup.positions.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), z);
    }
    for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r)
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a0 = base + r * n + i, b0 = base + r * n + (i + 1) % n;
            const uint32_t a1 = a0 + n, b1 = b0 + n;
            soup.indices.insert(soup.indices.end(), {a0, b0, b1, a0, b1, a1});
        }
}

} // namespace brenwick::test::shapes

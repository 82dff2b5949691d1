#pragma once
// Triangle surfaces made in code for the curvature and part detectors:
// height fields over a square grid (flat, a concave spherical cap, a
// cylindrical fillet, a convex dome), a cube, and an icosphere. Triangles
// are counter-clockwise seen from outside the solid, so face normals point
// away from it.

#include "tests/support/shapes/WallMeshes.h"
#include "toolpath/slicing/SlicingTypes.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace brenwick::test::shapes {

// z = height(x, y) over [-half, half]², n cells a side, two triangles a
// cell, facing up.
inline TriangleSoup heightField(int n, float half, const std::function<float(float, float)>& height)
{
    TriangleSoup soup;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -half + 2.0f * half * static_cast<float>(i) / static_cast<float>(n);
            const float y = -half + 2.0f * half * static_cast<float>(j) / static_cast<float>(n);
            soup.positions.emplace_back(x, y, height(x, y));
        }
    const uint32_t row = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            const uint32_t a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            soup.indices.insert(soup.indices.end(), {a, b, c, a, c, d});
        }
    return soup;
}

// A dimple of radius r: the lower cap of a sphere, concave seen from above.
inline std::function<float(float, float)> concaveCap(float r)
{
    return [r](float x, float y) { return r - std::sqrt(std::max(r * r - x * x - y * y, 0.0f)); };
}

// A trough of radius r along y.
inline std::function<float(float, float)> concaveFillet(float r)
{
    return [r](float x, float) { return r - std::sqrt(std::max(r * r - x * x, 0.0f)); };
}

inline std::function<float(float, float)> convexDome(float r)
{
    return [r](float x, float y) { return std::sqrt(std::max(r * r - x * x - y * y, 0.0f)) - r; };
}

inline std::vector<Triangle> trianglesOf(const TriangleSoup& soup)
{
    std::vector<Triangle> out;
    for (size_t k = 0; k + 2 < soup.indices.size(); k += 3) {
        Triangle t;
        for (int c = 0; c < 3; ++c) {
            t.vertices[c] = soup.positions[soup.indices[k + static_cast<size_t>(c)]];
            t.zMin = std::min(t.zMin, t.vertices[c].z);
            t.zMax = std::max(t.zMax, t.vertices[c].z);
        }
        out.push_back(t);
    }
    return out;
}

// An axis-aligned box from `low` to `high`, two triangles a side.
inline TriangleSoup boxSoup(glm::vec3 low, glm::vec3 high)
{
    TriangleSoup soup;
    for (int k = 0; k < 8; ++k)
        soup.positions.emplace_back(k & 1 ? high.x : low.x, k & 2 ? high.y : low.y,
                                    k & 4 ? high.z : low.z);
    soup.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                    2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return soup;
}

// A unit sphere of radius r made by splitting an icosahedron `levels` times.
inline TriangleSoup icosphere(float r, int levels)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : v)
        p = p / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    std::vector<uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                               4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                               6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middle;
        auto mid = [&](uint32_t a, uint32_t b) {
            const auto key = std::minmax(a, b);
            const auto found = middle.find(key);
            if (found != middle.end())
                return found->second;
            glm::vec3 m = (v[a] + v[b]) * 0.5f;
            m = m / std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
            v.push_back(m);
            const uint32_t index = static_cast<uint32_t>(v.size() - 1);
            middle.emplace(key, index);
            return index;
        };
        std::vector<uint32_t> next;
        for (size_t k = 0; k < f.size(); k += 3) {
            const uint32_t a = f[k], b = f[k + 1], c = f[k + 2];
            const uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f.swap(next);
    }
    TriangleSoup soup;
    for (const glm::vec3& p : v)
        soup.positions.push_back(p * r);
    soup.indices = std::move(f);
    return soup;
}

} // namespace brenwick::test::shapes

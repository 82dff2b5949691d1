#include "toolpath/heightmap/relief/ModelTopDepth.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace relieftop {

namespace {

// The height of the triangle's plane over (x, y), when the point lies in
// its projection (edges included).
std::optional<float> heightOver(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float x,
                                float y)
{
    const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(d) < 1e-12f)
        return std::nullopt;
    const float u = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
    const float v = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
    const float w = 1.0f - u - v;
    constexpr float kEdge = -1e-5f;
    if (u < kEdge || v < kEdge || w < kEdge)
        return std::nullopt;
    return u * a.z + v * b.z + w * c.z;
}

} // namespace

std::optional<float> lowestTop(const std::vector<glm::vec3>& triangles, float cell)
{
    if (triangles.size() < 3 || !(cell > 0.0f))
        return std::nullopt;
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : triangles) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const auto cells = [cell](float extent) {
        return std::max(1, static_cast<int>(std::ceil(extent / cell)));
    };
    const int nx = cells(high.x - low.x), ny = cells(high.y - low.y);
    const float unset = -std::numeric_limits<float>::max();
    std::vector<float> top(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), unset);
    const auto index = [&](float value, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((value - origin) / cell)), 0, count - 1);
    };
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec3 &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
        const int x0 = index(std::min({a.x, b.x, c.x}), low.x, nx);
        const int x1 = index(std::max({a.x, b.x, c.x}), low.x, nx);
        const int y0 = index(std::min({a.y, b.y, c.y}), low.y, ny);
        const int y1 = index(std::max({a.y, b.y, c.y}), low.y, ny);
        for (int j = y0; j <= y1; ++j)
            for (int i = x0; i <= x1; ++i) {
                const float x = low.x + (static_cast<float>(i) + 0.5f) * cell;
                const float y = low.y + (static_cast<float>(j) + 0.5f) * cell;
                if (const std::optional<float> z = heightOver(a, b, c, x, y)) {
                    float& here = top[static_cast<std::size_t>(j) * nx + i];
                    here = std::max(here, *z);
                }
            }
    }
    std::optional<float> lowest;
    for (float z : top)
        if (z != unset)
            lowest = lowest ? std::min(*lowest, z) : z;
    return lowest;
}

std::optional<float> lowestTop(const std::vector<glm::vec3>& triangles)
{
    constexpr float kCell = 0.1f;
    constexpr std::size_t kMostCells = 4000000;
    glm::vec3 low(1e30f), high(-1e30f);
    for (const glm::vec3& p : triangles) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const float area = std::max(0.0f, (high.x - low.x) * (high.y - low.y));
    const float cell = std::max(kCell, std::sqrt(area / static_cast<float>(kMostCells)));
    return lowestTop(triangles, cell);
}

} // namespace relieftop

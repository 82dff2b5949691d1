#pragma once
// Helpers of the raster stage tests: output split into passes at the
// pass-end marker, and small filtered maps made in code.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <functional>
#include <vector>

namespace heightmaptest {

// The passes of an engine path: each ends at a vertex whose w is above 0.5.
// A tail without a marker is returned as a last pass of its own.
inline std::vector<std::vector<glm::vec4>> splitPasses(const std::vector<glm::vec4>& path)
{
    std::vector<std::vector<glm::vec4>> passes(1);
    for (const glm::vec4& v : path) {
        passes.back().push_back(v);
        if (v.w > 0.5f)
            passes.emplace_back();
    }
    if (passes.back().empty())
        passes.pop_back();
    return passes;
}

// A map of columns x rows cells at x = column * cell, y = row * cell and
// z = height(x, y).
inline fbvh::HeightMap<glm::vec3> mapOf(int columns, int rows, float cell,
                                        const std::function<float(float, float)>& height)
{
    fbvh::HeightMap<glm::vec3> map(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float x = float(c) * cell;
            const float y = float(r) * cell;
            map.data[std::size_t(r * columns + c)] = glm::vec3(x, y, height(x, y));
        }
    return map;
}

// A polygon through the points, closed by repeating its first point.
inline glm::polygon closedPolygon(std::vector<glm::dvec2> points)
{
    points.push_back(points.front());
    return glm::polygon(points);
}

} // namespace heightmaptest

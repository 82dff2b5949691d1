#pragma once
// Helpers of the raster stage tests: output split into passes at the
// pass-end marker, and small filtered maps made in code.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <algorithm>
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

// What the passes of an engine path cut along the row y = level: every
// move between two vertices of one pass that both lie on the row, as
// (lower x, higher x), sorted and merged where they meet.
inline std::vector<glm::vec2> cutsAlongRow(const std::vector<glm::vec4>& path, float level)
{
    std::vector<glm::vec2> moves;
    for (const std::vector<glm::vec4>& pass : splitPasses(path))
        for (std::size_t k = 1; k < pass.size(); ++k)
            if (pass[k - 1].y == level && pass[k].y == level && pass[k - 1].x != pass[k].x)
                moves.emplace_back(std::min(pass[k - 1].x, pass[k].x),
                                   std::max(pass[k - 1].x, pass[k].x));
    std::sort(moves.begin(), moves.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    std::vector<glm::vec2> merged;
    for (const glm::vec2& m : moves) {
        if (!merged.empty() && m.x <= merged.back().y + 1e-5f)
            merged.back().y = std::max(merged.back().y, m.y);
        else
            merged.push_back(m);
    }
    return merged;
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

/*
 * Cuts a height map by brute force so that a test can compare its cells with another result.
 * pathVertex builds the input, cutSegments visits each cell of the map for each segment in range,
 * and cellsOf copies the cells out so they outlive the map. Cells are only lowered in place, so
 * cutting a path in several adjoining ranges on one map gives the same field as a single call.
 */
#pragma once
// An independent oracle for the height-field tests: the field after a flat
// path's vertices up to `last`, as the minimum over every cell and every
// segment of the cutter surface at the segment's end height.

#include "simulation/heightfield/HeightFieldCut.h"
#include "simulation/heightfield/HeightMap.h"
#include "toolpath/engine/PathVertex.h"

#include <algorithm>
#include <cmath>
#include <vector>

inline PathVertex pathVertex(double x, double y, double z, int32_t tool = 0)
{
    PathVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.attribute = tool;
    return v;
}

inline float distanceToSegment(float x, float y, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float lengthSq = dx * dx + dy * dy;
    // A segment shorter than 1e-3 counts as its start point, which avoids a division by zero.
    // Otherwise t is the projection as a fraction of the length: x = 3 on a segment from 0 to 4
    // gives 12 / 16 = 0.75.
    float t = lengthSq < 1e-6f ? 0.0f : ((x - ax) * dx + (y - ay) * dy) / lengthSq;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Lowers `map` by the segments ending at vertices first ... last.
inline void cutSegments(HeightMap& map, const std::vector<PathVertex>& path,
                        const std::vector<ToolShape>& tools, std::size_t first, std::size_t last)
{
    // A segment is named by its end vertex, so vertex 0 has none; `last` is inclusive and may lie
    // past the end.
    for (std::size_t v = std::max<std::size_t>(first, 1); v <= last && v < path.size(); ++v) {
        const PathVertex& a = path[v - 1];
        const PathVertex& b = path[v];
        if (b.attribute < 0 || static_cast<std::size_t>(b.attribute) >= tools.size())
            continue;
        const ToolShape& tool = tools[static_cast<std::size_t>(b.attribute)];
        const float radius = static_cast<float>(0.5 * tool.diameter);
        // The cast drops the fraction toward zero: 0.19 becomes cell 1 and -0.19 becomes cell -1.
        // Diameter and z are used unscaled.
        const float ax = static_cast<float>(static_cast<int>(a.x * 10.0));
        const float ay = static_cast<float>(static_cast<int>(a.y * 10.0));
        const float bx = static_cast<float>(static_cast<int>(b.x * 10.0));
        const float by = static_cast<float>(static_cast<int>(b.y * 10.0));
        for (int y = 0; y < map.getHeight(); ++y)
            for (int x = 0; x < map.getWidth(); ++x) {
                const float d =
                    distanceToSegment(static_cast<float>(x), static_cast<float>(y), bx, by, ax, ay);
                const float value =
                    HeightFieldCut::cutterSurface(tool, d, radius, static_cast<float>(b.z));
                float& cell = map.data[x + static_cast<std::size_t>(y) * map.getWidth()];
                cell = std::min(cell, value);
            }
    }
}

inline std::vector<float> cellsOf(const HeightMap& map)
{
    return std::vector<float>(map.data, map.data + static_cast<std::size_t>(map.getWidth()) *
                                                       map.getHeight());
}

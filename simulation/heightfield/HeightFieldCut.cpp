/*
 * Lowers height-map cells to the surface of a moving cutter. cutStep turns a step into one or two
 * straight parts, cutPart visits the cells around each part, and cutterSurface gives the height
 * the profile leaves at a cell's distance from the path. Cells only ever go down here, so the map
 * carries the result of earlier steps, and the returned boxes bound the cells that may have
 * changed.
 */
#include "simulation/heightfield/HeightFieldCut.h"

#include "geometry/MathConstants.h"
#include "simulation/heightfield/HeightMap.h"

#include <algorithm>
#include <cmath>

namespace HeightFieldCut {

namespace {

// Boxes above this many cells may be cut by several threads.
constexpr long long kParallelCutCells = 250;

// The V flank's slope, kept per thread: the workers cut at the same time.
float flankSlope(const ToolShape& tool, float radius)
{
    struct Memo
    {
        float tip = -1.0f;
        double angle = -1.0;
        float radius = -1.0f;
        float slope = 0.0f;
    };
    thread_local Memo memo;
    if (memo.tip != tool.tipDiameter || memo.angle != tool.angle || memo.radius != radius) {
        const float a = static_cast<float>(tool.angle * Math::kRadPerDeg);
        memo = {tool.tipDiameter, tool.angle, radius, 1.0f / std::tan(a)};
    }
    return memo.slope;
}

} // namespace

float cutterSurface(const ToolShape& tool, float distance, float radius, float z)
{
    if (distance > radius)
        return kNoCut;
    const float base = 10.0f * z;
    switch (tool.toolType) {
    case 0:
        // With radius 5 and distance 3 the surface lies 5 - sqrt(25 - 9) = 1 cell above the tip.
        // The early return above keeps the root's argument from going negative.
        return base + radius - std::sqrt(radius * radius - distance * distance);
    case 1:
    case 5:
        return base;
    case 3: {
        // Half the tip diameter in cells at ten per millimetre: 0.2 gives 1. With a flank slope of
        // 1 (45 degrees), distance 3 then lies 2 cells above the tip.
        const float tip = 5.0f * tool.tipDiameter;
        if (distance > tip)
            return base + (distance - tip) * flankSlope(tool, radius);
        return base;
    }
    default:
        return kNoCut;
    }
}

CellBox cutPart(HeightMap& map, const ToolShape& tool, int x0, int y0, int x1, int y1, float z,
                bool stamp, int teamSize)
{
    const float radius = static_cast<float>(0.5 * tool.diameter);
    const int k = static_cast<int>(std::ceil(radius));
    const int w = map.getWidth();
    const int h = map.getHeight();
    CellBox box;
    if (stamp) {
        box = {std::max(0, x1 - k), std::max(0, y1 - k), std::min(w - 1, x1 + k),
               std::min(h - 1, y1 + k)};
    } else {
        box = {std::max(0, std::min(x0, x1) - k), std::max(0, std::min(y0, y1) - k),
               std::min(w - 1, std::max(x0, x1) + k), std::min(h - 1, std::max(y0, y1) + k)};
    }
    // A cutter wholly off the map ends here, before any cell address is formed.
    if (box.empty())
        return box;
    const float dx = static_cast<float>(x0 - x1);
    const float dy = static_cast<float>(y0 - y1);
    const float lengthSq = dx * dx + dy * dy;
    // The ends are whole cells, so only coinciding ends fall below the limit; without this the
    // projection would divide by zero.
    const bool point = stamp || lengthSq < 1e-6f;
    // Each row writes its own cells, so the split changes no result.
    const bool split = teamSize > 1 &&
                       static_cast<long long>(box.maxX - box.minX + 1) * (box.maxY - box.minY + 1) >
                           kParallelCutCells;
#pragma omp parallel for schedule(static) if (split) num_threads(teamSize)
    for (int row = box.minY; row <= box.maxY; ++row) {
        float* cells = map.data + static_cast<std::size_t>(row) * w;
        for (int col = box.minX; col <= box.maxX; ++col) {
            float px = static_cast<float>(x1);
            float py = static_cast<float>(y1);
            if (!point) {
                // s runs from 0 at the end of the part to 1 at its start. For (0, 0) to (10, 0),
                // cell (4, 3) gives s = (-6 * -10) / 100 = 0.6, hence the nearest point (4, 0) and
                // distance 3.
                float s = ((col - x1) * dx + (row - y1) * dy) / lengthSq;
                s = std::clamp(s, 0.0f, 1.0f);
                px += s * dx;
                py += s * dy;
            }
            const float distance = std::hypot(col - px, row - py);
            const float value = cutterSurface(tool, distance, radius, z);
            if (value < cells[col])
                cells[col] = value;
        }
    }
    return box;
}

std::vector<CellBox> cutStep(HeightMap& map, const ToolShape& tool, GridPosition& last,
                             GridPosition end, bool wrapRows, bool stamp)
{
    std::vector<CellBox> boxes;
    const int h = map.getHeight();
    auto part = [&](int x0, int y0, int x1, int y1) {
        const CellBox box = cutPart(map, tool, x0, y0, x1, y1, end.z, stamp);
        if (!box.empty())
            boxes.push_back(box);
    };
    // With 360 rows, a step from 350 to 5 differs by 345, more than 180, so it is cut as 350 to
    // 359 and then 0 to 5. The first part already covers the whole move in x.
    if (wrapRows && last.y - end.y > 0.5 * h) {
        // Upward through the last row, on from row 0.
        part(last.x, last.y, end.x, h - 1);
        last = {end.x, h - 1, end.z};
        if (end.y != 0) {
            part(end.x, 0, end.x, end.y);
            last.y = end.y;
        }
    } else if (wrapRows && end.y - last.y > 0.5 * h) {
        // Downward through row 0, on from the last row.
        part(last.x, last.y, end.x, 0);
        last = {end.x, 0, end.z};
        if (end.y != h - 1) {
            part(end.x, h - 1, end.x, end.y);
            last.y = end.y;
        }
    } else {
        part(last.x, last.y, end.x, end.y);
        last = end;
    }
    return boxes;
}

} // namespace HeightFieldCut

/*
 * Rasterises triangles into a height map: each one is limited to the cells under its bounding box,
 * tested at their centres, and merged by maximum, so triangle order does not matter.
 */
#include "simulation/HeightGrid.h"

#include <algorithm>

namespace verdict {

std::vector<double> topHeights(const GridLayout& grid, const std::vector<glm::dvec3>& corners)
{
    std::vector<double> top(grid.size(), kNoHeight);
    // One or two corners left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3& a = corners[i];
        const glm::dvec3& b = corners[i + 1];
        const glm::dvec3& c = corners[i + 2];
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // Seen edge-on from above: its neighbours hold the height.
        if (!(std::fabs(area) > 1e-14))
            continue;
        // Clamping to the grid leaves an empty range for a triangle wholly outside it, so the
        // loops do not run.
        const int c0 = std::max(0, grid.columnOf(std::min({a.x, b.x, c.x})));
        const int c1 = std::min(grid.columns - 1, grid.columnOf(std::max({a.x, b.x, c.x})));
        const int r0 = std::max(0, grid.rowOf(std::min({a.y, b.y, c.y})));
        const int r1 = std::min(grid.rows - 1, grid.rowOf(std::max({a.y, b.y, c.y})));
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                const glm::dvec2 p = grid.centre(column, row);
                // Barycentric weights; dividing by the signed area makes them positive inside for
                // either winding.
                const double u = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const double v = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const double w = 1.0 - u - v;
                // The slack keeps a centre lying on an edge shared by two triangles from being
                // lost to rounding in both.
                constexpr double kEdge = -1e-9;
                if (u < kEdge || v < kEdge || w < kEdge)
                    continue;
                double& at = top[grid.index(column, row)];
                at = std::max(at, u * a.z + v * b.z + w * c.z);
            }
    }
    return top;
}

} // namespace verdict

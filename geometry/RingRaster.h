#pragma once
// The points of a plan grid that lie inside closed rings, even-odd: row by
// row, between each pair of the rings' crossings of the row.

#include "geometry/RasterGrid.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace geometry {

// Calls visit(i, j) for each point of the grid inside the rings, each ring
// closed from its last point back to its first.
template <typename T, typename Visit>
void rasterRings(const RasterGrid<T>& grid, const std::vector<std::vector<glm::vec<2, T>>>& rings,
                 Visit&& visit)
{
    std::vector<T> crossings;
    for (long j = 0; j < grid.ny; ++j) {
        const T y = grid.y(j);
        crossings.clear();
        for (const std::vector<glm::vec<2, T>>& ring : rings)
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const glm::vec<2, T>& p = ring[k];
                const glm::vec<2, T>& q = ring[(k + 1) % ring.size()];
                if ((p.y <= y) != (q.y <= y))
                    crossings.push_back(p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x));
            }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            for (long i = std::max(0L, static_cast<long>(std::ceil(
                                           (crossings[k] - grid.x0) / grid.step - grid.offset)));
                 i < grid.nx && grid.x(i) <= crossings[k + 1]; ++i)
                visit(i, j);
    }
}

} // namespace geometry

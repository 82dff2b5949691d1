/*
 * Orders items greedily: item 0 first, then whichever item starts nearest to the end of the one
 * just placed. orderBySorting is the plain form; for finite points StartGrid gives the same order
 * while searching only the cells around the current end. Starts at x = 0, 10, 3 with ends at 1,
 * 11, 9 give 0, 2, 1: from 1 the start at 3 is nearest, and from 9 the one at 10 is left. Both
 * lists must have the same length.
 */
#include "toolpath/special/NearestFirstOrder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace SpecialPaths {

namespace {

bool allFinite(const std::vector<glm::vec3>& points)
{
    return std::all_of(points.begin(), points.end(), [](const glm::vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

// The plain form: after each pick, a stable sort of the rest by distance.
// Kept for points that are not numbers, whose order only it defines.
std::vector<std::size_t> orderBySorting(const std::vector<glm::vec3>& starts,
                                        const std::vector<glm::vec3>& ends)
{
    std::vector<std::size_t> order(starts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The last sort is made with two items left. Stability matters, because ties keep the order
    // the sort before gave them.
    for (std::size_t i = 0; i + 2 < order.size(); ++i) {
        const glm::vec3 end = ends[order[i]];
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(i + 1), order.end(),
                         [&](std::size_t a, std::size_t b) {
                             return glm::distance(starts[a], end) < glm::distance(starts[b], end);
                         });
    }
    return order;
}

// The starts of the items not yet visited, binned in a grid over XY.
class StartGrid
{
public:
    StartGrid(const std::vector<glm::vec3>& starts, const std::vector<glm::vec3>& ends)
        : m_starts(starts)
    {
        glm::dvec2 lo(starts.front().x, starts.front().y);
        glm::dvec2 hi = lo;
        // Ends are included because searches start from them and should fall inside the grid.
        for (const auto* list : {&starts, &ends})
            for (const glm::vec3& p : *list) {
                lo = glm::min(lo, glm::dvec2(p.x, p.y));
                hi = glm::max(hi, glm::dvec2(p.x, p.y));
            }
        m_origin = lo;
        // The lower limit keeps the cell size above zero when all points coincide in XY.
        const double extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-9});
        // About one item per cell.
        const double side = std::ceil(std::sqrt(static_cast<double>(starts.size())));
        // 100 items over 50 by 20 give a side of 10, a cell of 5 and 11 by 5 cells; the extra
        // column and row take points on the far edge. The cap of 2048 bounds the memory.
        m_cell = extent / std::clamp(side, 1.0, 2048.0);
        m_columns = cellOf(hi.x - lo.x) + 1;
        m_rows = cellOf(hi.y - lo.y) + 1;
        m_cells.resize(static_cast<std::size_t>(m_columns * m_rows));
        // Starts at 1 because item 0 is placed beforehand and must not be found again.
        for (std::size_t k = 1; k < starts.size(); ++k)
            bin(starts[k]).push_back(k);
    }

    // The item must still be in the grid. The last entry fills its place, which changes the order
    // within the cell, so ties cannot be settled by that order.
    void remove(std::size_t item)
    {
        std::vector<std::size_t>& items = bin(m_starts[item]);
        const auto it = std::find(items.begin(), items.end(), item);
        *it = items.back();
        items.pop_back();
    }

    // Every remaining item at the least distance from `from`.
    std::vector<std::size_t> nearest(const glm::vec3& from) const
    {
        std::vector<std::size_t> found;
        float best = 0.0f;
        const long cx = std::clamp<long>(cellOf(from.x - m_origin.x), 0, m_columns - 1);
        const long cy = std::clamp<long>(cellOf(from.y - m_origin.y), 0, m_rows - 1);
        // Reaches the farthest edge of the grid, so the result is empty only when no item is left.
        const long rings = std::max({cx, cy, m_columns - 1 - cx, m_rows - 1 - cy});
        for (long r = 0; r <= rings; ++r) {
            forRing(cx, cy, r, [&](std::size_t item) {
                const float d = glm::distance(m_starts[item], from);
                if (found.empty() || d < best) {
                    found.assign(1, item);
                    best = d;
                } else if (d == best) {
                    found.push_back(item);
                }
            });
            // Every start outside the rings seen lies at least this far in
            // XY; the margin covers the rounding of a single-precision length.
            const double beyond = static_cast<double>(r) * m_cell + gap(from, cx, cy);
            if (!found.empty() && beyond * (1.0 - 1e-5) - 1e-6 > static_cast<double>(best))
                break;
        }
        return found;
    }

private:
    long cellOf(double offset) const { return static_cast<long>(std::floor(offset / m_cell)); }

    std::vector<std::size_t>& bin(const glm::vec3& p)
    {
        const long x = std::clamp<long>(cellOf(p.x - m_origin.x), 0, m_columns - 1);
        const long y = std::clamp<long>(cellOf(p.y - m_origin.y), 0, m_rows - 1);
        return m_cells[static_cast<std::size_t>(x + y * m_columns)];
    }

    // How far `from` lies inside its own cell from the cell's nearest side.
    double gap(const glm::vec3& from, long cx, long cy) const
    {
        const double x = from.x - (m_origin.x + static_cast<double>(cx) * m_cell);
        const double y = from.y - (m_origin.y + static_cast<double>(cy) * m_cell);
        // A point outside its clamped cell gets 0, which keeps the bound in nearest from being too
        // large.
        return std::max(0.0, std::min({x, m_cell - x, y, m_cell - y}));
    }

    template <class Visit> void forRing(long cx, long cy, long r, Visit&& visit) const
    {
        const auto cell = [&](long x, long y) {
            if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
                return;
            for (const std::size_t item : m_cells[static_cast<std::size_t>(x + y * m_columns)])
                visit(item);
        };
        if (r == 0) {
            cell(cx, cy);
            return;
        }
        for (long x = cx - r; x <= cx + r; ++x) {
            cell(x, cy - r);
            cell(x, cy + r);
        }
        // The side columns leave out the corners already visited, so ring 1 has 3 + 3 + 1 + 1 = 8
        // cells. A cell visited twice would list its tied items twice.
        for (long y = cy - r + 1; y <= cy + r - 1; ++y) {
            cell(cx - r, y);
            cell(cx + r, y);
        }
    }

    // Held by reference, so the starts must outlive the grid.
    const std::vector<glm::vec3>& m_starts;
    glm::dvec2 m_origin{0.0};
    double m_cell = 1.0;
    long m_columns = 1;
    long m_rows = 1;
    std::vector<std::vector<std::size_t>> m_cells;
};

} // namespace

std::vector<std::size_t> nearestFirstOrder(const std::vector<glm::vec3>& starts,
                                           const std::vector<glm::vec3>& ends)
{
    const std::size_t n = starts.size();
    if (n < 3 || !allFinite(starts) || !allFinite(ends))
        return orderBySorting(starts, ends); // also the order of fewer than three
    std::vector<std::size_t> order{0};
    order.reserve(n);
    StartGrid grid(starts, ends);
    // Of equally near items, the one nearer to the ends before decides.
    const auto earlier = [&](std::size_t a, std::size_t b) {
        // Reproduces the stable sorts, where a tie keeps the order of the sort before. Distances
        // to the last end are already equal, so the walk begins at the end before it and goes back
        // to the first; if all are equal, the lower index wins.
        for (std::size_t j = order.size() - 1; j-- > 0;) {
            const glm::vec3 end = ends[order[j]];
            const float da = glm::distance(starts[a], end);
            const float db = glm::distance(starts[b], end);
            if (da != db)
                return da < db;
        }
        return a < b;
    };
    while (order.size() + 1 < n) {
        const std::vector<std::size_t> near = grid.nearest(ends[order.back()]);
        const std::size_t next = *std::min_element(near.begin(), near.end(), earlier);
        // Removed before the next search, which could otherwise pick the same item again.
        grid.remove(next);
        order.push_back(next);
    }
    // One item is left here, so there is no tie to settle.
    const std::vector<std::size_t> last = grid.nearest(ends[order.back()]);
    order.push_back(last.front());
    return order;
}

} // namespace SpecialPaths

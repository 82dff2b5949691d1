#pragma once
// A planar grid of welded vertices for the loop builders: a point is welded
// to a vertex within the tolerance found among the nine cells around its
// own, the X offset -1, 0, +1 outside and the Y offset inside, each cell's
// vertices in the order they were entered. The cell edge should be at least
// the tolerance so that every candidate lies in those cells.

#include <glm/vec2.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class PCBWeldGrid
{
public:
    // `toleranceSquared` is the largest squared distance that welds.
    PCBWeldGrid(double cell, double toleranceSquared)
        : m_cell(cell), m_toleranceSquared(toleranceSquared)
    {
    }

    // The first vertex in search order within the tolerance, or -1.
    int firstWithin(const glm::dvec2& p) const { return search(p, false); }
    // The lowest-numbered vertex within the tolerance, or -1.
    int lowestWithin(const glm::dvec2& p) const { return search(p, true); }

    // Enters vertex `index` at `p`; indices are the caller's, given in
    // increasing order.
    void insert(int index, const glm::dvec2& p)
    {
        m_cells[cellOf(p)].push_back(index);
        if (static_cast<std::size_t>(index) >= m_points.size())
            m_points.resize(static_cast<std::size_t>(index) + 1);
        m_points[static_cast<std::size_t>(index)] = p;
    }

private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    struct CellHash
    {
        std::size_t operator()(const Cell& c) const
        {
            return std::hash<std::int64_t>()(c.first * 73856093LL ^ c.second * 19349663LL);
        }
    };

    Cell cellOf(const glm::dvec2& p) const
    {
        return {static_cast<std::int64_t>(std::floor(p.x / m_cell)),
                static_cast<std::int64_t>(std::floor(p.y / m_cell))};
    }

    int search(const glm::dvec2& p, bool lowest) const
    {
        const Cell home = cellOf(p);
        int found = -1;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = m_cells.find({home.first + dx, home.second + dy});
                if (it == m_cells.end())
                    continue;
                for (int index : it->second) {
                    const glm::dvec2& q = m_points[static_cast<std::size_t>(index)];
                    const double ddx = q.x - p.x;
                    const double ddy = q.y - p.y;
                    if (ddx * ddx + ddy * ddy > m_toleranceSquared)
                        continue;
                    if (!lowest)
                        return index;
                    if (found < 0 || index < found)
                        found = index;
                }
            }
        return found;
    }

    double m_cell;
    double m_toleranceSquared;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
    std::vector<glm::dvec2> m_points;
};

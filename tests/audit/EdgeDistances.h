#pragma once
// The signed edge distance of many points to one drawn shape: the same
// answer as signedEdgeDistance, bit for bit, found through buckets of the
// shape's edges. The 2D roads measure every cutter centre of a program
// against the drawing, and a drawing of arcs has thousands of edges; the
// walk over all of them for every centre was most of a road's time.

#include "tests/audit/DrawnShape.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace audit {

class EdgeDistances
{
public:
    explicit EdgeDistances(const std::vector<Ring>& rings)
    {
        for (const Ring& ring : rings)
            for (std::size_t i = 0; i < ring.size(); ++i)
                edges_.push_back({ring[i], ring[i + 1 == ring.size() ? 0 : i + 1]});
        if (edges_.empty())
            return;
        low_ = high_ = edges_.front().first;
        for (const auto& [a, b] : edges_) {
            low_ = glm::min(low_, glm::min(a, b));
            high_ = glm::max(high_, glm::max(a, b));
        }
        // About one edge a cell, at most 256 cells a side.
        const double side = std::max(high_.x - low_.x, high_.y - low_.y);
        const int cells = std::clamp(static_cast<int>(std::sqrt(double(edges_.size()))), 1, 256);
        cell_ = side > 0.0 ? side / cells : 1.0;
        columns_ = std::max(1, static_cast<int>((high_.x - low_.x) / cell_) + 1);
        rows_ = std::max(1, static_cast<int>((high_.y - low_.y) / cell_) + 1);
        cellEdges_.assign(static_cast<std::size_t>(columns_) * rows_, {});
        rowEdges_.assign(static_cast<std::size_t>(rows_), {});
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            const auto& [a, b] = edges_[e];
            const int c0 = column(std::min(a.x, b.x)), c1 = column(std::max(a.x, b.x));
            const int r0 = row(std::min(a.y, b.y)), r1 = row(std::max(a.y, b.y));
            for (int r = r0; r <= r1; ++r) {
                rowEdges_[r].push_back(e);
                for (int c = c0; c <= c1; ++c)
                    cellEdges_[static_cast<std::size_t>(r) * columns_ + c].push_back(e);
            }
        }
    }

    // Distance to the nearest edge, negative outside (even-odd).
    double signedDistance(const glm::dvec2& p) const
    {
        if (edges_.empty())
            return -std::numeric_limits<double>::infinity();
        const double d = std::sqrt(nearestSquared(p));
        return inside(p) ? d : -d;
    }

private:
    int column(double x) const
    {
        return std::clamp(static_cast<int>((x - low_.x) / cell_), 0, columns_ - 1);
    }
    int row(double y) const
    {
        return std::clamp(static_cast<int>((y - low_.y) / cell_), 0, rows_ - 1);
    }

    // Squares of the cells around the point's grow until no edge left
    // outside them can be nearer; a point off the grid measures them all.
    double nearestSquared(const glm::dvec2& p) const
    {
        double best = std::numeric_limits<double>::infinity();
        const bool onGrid = p.x >= low_.x && p.x <= high_.x && p.y >= low_.y && p.y <= high_.y;
        if (!onGrid) {
            for (const auto& [a, b] : edges_)
                best = std::min(best, segmentDistanceSquared(p, a, b));
            return best;
        }
        const int pc = column(p.x), pr = row(p.y);
        for (int r = 0;; ++r) {
            const int c0 = pc - r, c1 = pc + r, r0 = pr - r, r1 = pr + r;
            for (int y = std::max(r0, 0); y <= std::min(r1, rows_ - 1); ++y)
                for (int x = std::max(c0, 0); x <= std::min(c1, columns_ - 1); ++x) {
                    if (y != r0 && y != r1 && x != c0 && x != c1)
                        continue; // inside the square walked before
                    for (std::size_t e : cellEdges_[static_cast<std::size_t>(y) * columns_ + x])
                        best = std::min(
                            best, segmentDistanceSquared(p, edges_[e].first, edges_[e].second));
                }
            const bool whole = c0 <= 0 && r0 <= 0 && c1 >= columns_ - 1 && r1 >= rows_ - 1;
            if (whole)
                return best;
            // An edge not met yet lies wholly beyond the square on a side
            // that still has cells; the slack covers the cell bounds' rounding.
            const double inf = std::numeric_limits<double>::infinity();
            const double beyond =
                std::min({c0 > 0 ? p.x - (low_.x + c0 * cell_) : inf,
                          c1 < columns_ - 1 ? low_.x + (c1 + 1) * cell_ - p.x : inf,
                          r0 > 0 ? p.y - (low_.y + r0 * cell_) : inf,
                          r1 < rows_ - 1 ? low_.y + (r1 + 1) * cell_ - p.y : inf});
            const double reach = beyond - 1e-9 * (1.0 + cell_ * (columns_ + rows_));
            if (reach > 0.0 && reach * reach > best)
                return best;
        }
    }

    // The crossings of a ray towards +x, over the edges whose span holds
    // the point's height: every edge the full walk would count.
    bool inside(const glm::dvec2& p) const
    {
        if (p.y < low_.y || p.y > high_.y)
            return false;
        bool in = false;
        for (std::size_t e : rowEdges_[row(p.y)]) {
            const glm::dvec2& a = edges_[e].first;
            const glm::dvec2& b = edges_[e].second;
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                in = !in;
        }
        return in;
    }

    std::vector<std::pair<glm::dvec2, glm::dvec2>> edges_;
    glm::dvec2 low_{0.0}, high_{0.0};
    double cell_ = 1.0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<std::size_t>> cellEdges_; // row by row
    std::vector<std::vector<std::size_t>> rowEdges_;
};

} // namespace audit

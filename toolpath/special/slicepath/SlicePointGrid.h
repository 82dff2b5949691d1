#pragma once
// The query points of a slice height map bucketed on a square grid over
// their x and y, and the box round a triangle within which the height
// test can accept a point. The processor twin walks each triangle's cells
// for their points; the device walks each point's cell for its triangles.
// Both therefore test the same pairs, and every pair the test accepts.

#include "toolpath/special/slicepath/kernels/SlicePathRecords.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// A triangle's box in x and y, widened by what the pair test's single
// precision can round across.
struct SliceTriangleReach
{
    double x0, y0, x1, y1;
};

inline SliceTriangleReach sliceTriangleReach(const Triangle_CL& t)
{
    const double x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
    const double y0 = std::min({t.a.y, t.b.y, t.c.y}), y1 = std::max({t.a.y, t.b.y, t.c.y});
    const double margin =
        1e-4 * (1.0 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
    return {x0 - margin, y0 - margin, x1 + margin, y1 + margin};
}

class SlicePointGrid
{
public:
    explicit SlicePointGrid(const std::vector<Point_CL>& points)
    {
        for (const Point_CL& p : points) {
            minX_ = std::min(minX_, p.x);
            minY_ = std::min(minY_, p.y);
            maxX_ = std::max(maxX_, p.x);
            maxY_ = std::max(maxY_, p.y);
        }
        const double side = std::ceil(std::sqrt(static_cast<double>(points.size())));
        columns_ = rows_ = static_cast<int>(std::clamp(side, 1.0, 4096.0));
        cellX_ = std::max((static_cast<double>(maxX_) - minX_) / columns_, 1e-9);
        cellY_ = std::max((static_cast<double>(maxY_) - minY_) / rows_, 1e-9);
        start_.assign(cellCount() + 1, 0);
        cellOf_.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            cellOf_[i] = cell(column(points[i].x), row(points[i].y));
            ++start_[cellOf_[i] + 1];
        }
        for (std::size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        order_.resize(points.size());
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            order_[fill[cellOf_[i]]++] = i;
    }

    std::size_t cellCount() const { return static_cast<std::size_t>(columns_) * rows_; }
    // The cell of point i (points that are not numbers sit in cell 0).
    std::size_t cellOfPoint(std::size_t i) const { return cellOf_[i]; }

    // Whether the reach can hold a point of the grid at all.
    bool meetsPoints(const SliceTriangleReach& r) const
    {
        return !(r.x1 < minX_ || r.x0 > maxX_ || r.y1 < minY_ || r.y0 > maxY_);
    }

    // Visits every cell the reach meets (a reach beyond the points meets
    // the nearest edge cells).
    template <typename Visit> void forEachCell(const SliceTriangleReach& r, Visit visit) const
    {
        const int c0 = column(r.x0), c1 = column(r.x1), r0 = row(r.y0), r1 = row(r.y1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                visit(cell(x, y));
    }

    // Visits every point whose cell the reach meets.
    template <typename Visit> void forEachNear(const SliceTriangleReach& r, Visit visit) const
    {
        forEachCell(r, [&](std::size_t k) {
            for (std::size_t i = start_[k]; i < start_[k + 1]; ++i)
                visit(order_[i]);
        });
    }

private:
    int column(double x) const { return clampIndex((x - minX_) / cellX_, columns_); }
    int row(double y) const { return clampIndex((y - minY_) / cellY_, rows_); }
    static int clampIndex(double value, int count)
    {
        if (!(value > 0.0))
            return 0;
        return value >= count - 1 ? count - 1 : static_cast<int>(value);
    }
    std::size_t cell(int c, int r) const { return static_cast<std::size_t>(r) * columns_ + c; }

    float minX_ = 1e30f, minY_ = 1e30f, maxX_ = -1e30f, maxY_ = -1e30f;
    int columns_ = 1, rows_ = 1;
    double cellX_ = 1.0, cellY_ = 1.0;
    std::vector<std::size_t> start_;
    std::vector<std::size_t> cellOf_;
    std::vector<std::size_t> order_;
};

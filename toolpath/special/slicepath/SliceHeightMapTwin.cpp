#include "toolpath/special/slicepath/SliceHeightMapTwin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

Point_CL twinSub(const Point_CL& a, const Point_CL& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float twinDot(const Point_CL& a, const Point_CL& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point_CL twinCross(const Point_CL& a, const Point_CL& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int32_t floatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Query points bucketed on a square grid over their x and y.
class PointBuckets
{
public:
    explicit PointBuckets(const std::vector<Point_CL>& points)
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
        start_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
        std::vector<std::size_t> cellOf(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            cellOf[i] = cell(column(points[i].x), row(points[i].y));
            ++start_[cellOf[i] + 1];
        }
        for (std::size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        order_.resize(points.size());
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            order_[fill[cellOf[i]]++] = i;
    }

    // Visits every point whose cell meets the box (points that are not
    // numbers sit in cell 0 and are met by every box there).
    template <typename Visit>
    void forEachNear(double x0, double y0, double x1, double y1, Visit visit) const
    {
        const int c0 = column(x0), c1 = column(x1), r0 = row(y0), r1 = row(y1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t k = cell(c, r);
                for (std::size_t i = start_[k]; i < start_[k + 1]; ++i)
                    visit(order_[i]);
            }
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
    std::vector<std::size_t> order_;
};

} // namespace

void raiseHeightTwin(const Point_CL& point, const Triangle_CL& triangle, float& height)
{
    const Point_CL e0 = twinSub(triangle.b, triangle.a);
    const Point_CL e1 = twinSub(triangle.c, triangle.a);
    const Point_CL n = twinCross(e0, e1);
    if (twinDot(n, n) < 1e-12f || std::fabs(n.z) < 1e-8f)
        return;
    const float zHit =
        triangle.a.z - (n.x * (point.x - triangle.a.x) + n.y * (point.y - triangle.a.y)) / n.z;
    const Point_CL d = twinSub(Point_CL{point.x, point.y, zHit}, triangle.a);
    const float e00 = twinDot(e0, e0), e01 = twinDot(e0, e1), e11 = twinDot(e1, e1);
    const float d0 = twinDot(d, e0), d1 = twinDot(d, e1);
    const float det = e00 * e11 - e01 * e01;
    if (std::fabs(det) < 1e-12f)
        return;
    const float u = (e11 * d0 - e01 * d1) / det;
    const float v = (e00 * d1 - e01 * d0) / det;
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && floatBits(zHit) > floatBits(height))
        height = zHit;
}

std::vector<float> heightMapTwin(const std::vector<Point_CL>& points,
                                 const std::vector<Triangle_CL>& triangles)
{
    std::vector<float> heights(points.size(), 0.0f);
    if (points.empty() || triangles.empty())
        return heights;
    const PointBuckets buckets(points);
    for (const Triangle_CL& t : triangles) {
        const double x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
        const double y0 = std::min({t.a.y, t.b.y, t.c.y}), y1 = std::max({t.a.y, t.b.y, t.c.y});
        // The pair test rounds in single precision: a margin keeps every
        // point it could accept among those visited.
        const double margin =
            1e-4 * (1.0 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
        buckets.forEachNear(x0 - margin, y0 - margin, x1 + margin, y1 + margin,
                            [&](std::size_t i) { raiseHeightTwin(points[i], t, heights[i]); });
    }
    return heights;
}

void finishHeightMap(std::vector<float>& heights, float shift)
{
    for (float& h : heights)
        h = std::fabs(h) < 1e-6f ? -10000.0f : h - shift;
}

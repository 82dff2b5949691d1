#pragma once
// One walk over the points of a plan grid that a triangle covers, seen from
// above. The caller keeps its own rule for what a covered point means (the
// parity of faces above a plane, the highest top, a plan covered); the walk
// hands it each point's indices and its weights at the triangle's corners.
//
// What differs between callers is a parameter, so that each one's results
// stay its own to the bit: the number type, where the points sit in their
// cells, which points of the triangle's box are tried, the edge tolerance,
// and the arithmetic of the weights (three forms that round differently).

#include "geometry/RasterGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace geometry {

// Which points of the triangle's box are tried: those whose position lies
// in it, or those of every cell it touches, for a tolerance that takes
// points just outside: the grid's edge cells taking what lies beyond, or
// none where the box lies wholly beyond the grid.
enum class RasterSpan { PointsInBox, CellsTouched, CellsTouchedOnGrid };

// The three forms of the weights: signed areas of the point with each edge
// over the triangle's, solved about the third corner, or the point's side
// of each edge of the triangle turned counter-clockwise, its sign read
// before the division by the area.
enum class RasterWeights { EdgeAreas, AboutThirdCorner, EdgeSides };

template <typename T> struct RasterRule
{
    RasterSpan span = RasterSpan::PointsInBox;
    RasterWeights weights = RasterWeights::EdgeAreas;
    // A point is covered while no weight is below minus this.
    T edge = 0;
    // Below this twice-area in plan the triangle stands on edge and covers
    // nothing.
    T flat = 0;
};

template <typename T> struct RasterWeight
{
    T u, v, w; // at a, b and c
    T height(const glm::vec<3, T>& a, const glm::vec<3, T>& b, const glm::vec<3, T>& c) const
    {
        return u * a.z + v * b.z + w * c.z;
    }
};

namespace rasterdetail {

template <typename T>
void span(const RasterGrid<T>& grid, RasterSpan rule, T low, T high, T origin, long count,
          long& first, long& last)
{
    if (rule == RasterSpan::PointsInBox) {
        first =
            std::max(0L, static_cast<long>(std::ceil((low - origin) / grid.step - grid.offset)));
        last = std::min(count - 1,
                        static_cast<long>(std::floor((high - origin) / grid.step - grid.offset)));
        return;
    }
    if (rule == RasterSpan::CellsTouchedOnGrid) {
        first = std::max(0L, static_cast<long>(std::floor((low - origin) / grid.step)));
        last = std::min(count - 1, static_cast<long>(std::floor((high - origin) / grid.step)));
        return;
    }
    first = std::clamp(static_cast<long>(std::floor((low - origin) / grid.step)), 0L, count - 1);
    last = std::clamp(static_cast<long>(std::floor((high - origin) / grid.step)), 0L, count - 1);
}

// Twice the signed area of p, q and the point (x, y): positive where the
// point lies left of the way from p to q.
template <typename T> T side(const glm::vec<3, T>& p, const glm::vec<3, T>& q, T x, T y)
{
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
}

} // namespace rasterdetail

// Calls visit(i, j, weight) for each point of the grid covered by the
// triangle a, b, c in plan.
template <typename T, typename Visit>
void rasterTriangle(const glm::vec<3, T>& a, const glm::vec<3, T>& b, const glm::vec<3, T>& c,
                    const RasterGrid<T>& grid, const RasterRule<T>& rule, Visit&& visit)
{
    const bool aboutThirdCorner = rule.weights == RasterWeights::AboutThirdCorner;
    const T area = !aboutThirdCorner ? (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)
                                     : (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(area) < rule.flat)
        return;
    long i0, i1, j0, j1;
    rasterdetail::span(grid, rule.span, std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}),
                       grid.x0, grid.nx, i0, i1);
    rasterdetail::span(grid, rule.span, std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}),
                       grid.y0, grid.ny, j0, j1);
    for (long j = j0; j <= j1; ++j)
        for (long i = i0; i <= i1; ++i) {
            const T px = grid.x(i), py = grid.y(j);
            RasterWeight<T> weight;
            if (rule.weights == RasterWeights::EdgeSides) {
                const bool turned = area < 0;
                const glm::vec<3, T>& q = turned ? c : b;
                const glm::vec<3, T>& r = turned ? b : c;
                const T facingA = rasterdetail::side(q, r, px, py);
                const T facingQ = rasterdetail::side(r, a, px, py);
                const T facingR = rasterdetail::side(a, q, px, py);
                if (facingA < -rule.edge || facingQ < -rule.edge || facingR < -rule.edge)
                    continue;
                const T whole = std::fabs(area);
                weight.u = facingA / whole;
                (turned ? weight.w : weight.v) = facingQ / whole;
                (turned ? weight.v : weight.w) = facingR / whole;
                visit(i, j, weight);
                continue;
            }
            if (!aboutThirdCorner) {
                weight.u = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                weight.v = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
            } else {
                weight.u = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / area;
                weight.v = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / area;
            }
            weight.w = T(1) - weight.u - weight.v;
            if (weight.u < -rule.edge || weight.v < -rule.edge || weight.w < -rule.edge)
                continue;
            visit(i, j, weight);
        }
}

} // namespace geometry

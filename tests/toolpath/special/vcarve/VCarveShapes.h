#pragma once
// Outlines the V-carving tests share, made in code.

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Core.h"
#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vcarve_test {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

inline PathD rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline PathD reversed(PathD p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// A regular polygon, counter-clockwise, its first vertex at angle 0.
inline PathD regular(int n, double radius, double cx = 0, double cy = 0)
{
    PathD p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * Math::kPi * i / n;
        p.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return p;
}

// A star with randomly chosen radii, counter-clockwise.
inline PathD star(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> spikes(5, 9);
    std::uniform_real_distribution<double> outer(8, 14), inner(3, 6);
    const int n = spikes(rng);
    PathD p;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = Math::kPi * i / n;
        const double r = i % 2 == 0 ? outer(rng) : inner(rng);
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// Block letters with holes: an outer outline and clockwise holes.
inline std::vector<PathsD> letters()
{
    return {
        // "A": a trapezoid with a triangular counter.
        {{{0, 0}, {3, 0}, {4, 4}, {8, 4}, {9, 0}, {12, 0}, {7.5, 16}, {4.5, 16}},
         reversed({{5, 7}, {7, 7}, {6, 12}})},
        // "B": two rectangular counters.
        {rect(0, 0, 10, 16), reversed(rect(3, 2.5, 7, 6.5)), reversed(rect(3, 9.5, 7, 13.5))},
        // "O": an octagon ring.
        {regular(8, 8), reversed(regular(8, 4))},
    };
}

// Distance from p to the nearest edge of any contour (closing edges included).
inline double nearestEdgeDistance(double x, double y, const PathsD& contours)
{
    double best = std::numeric_limits<double>::infinity();
    for (const PathD& c : contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const PointD& a = c[i];
            const PointD& b = c[(i + 1) % c.size()];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            double u = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
            u = std::clamp(u, 0.0, 1.0);
            best = std::min(best, std::hypot(x - a.x - u * dx, y - a.y - u * dy));
        }
    return best;
}

// Inside an odd number of contours, or on one of them.
inline bool inMaterial(double x, double y, const PathsD& contours, double onTolerance = 1e-6)
{
    if (nearestEdgeDistance(x, y, contours) <= onTolerance)
        return true;
    int inside = 0;
    for (const PathD& c : contours)
        if (Clipper2Lib::PointInPolygon(PointD(x, y), c) !=
            Clipper2Lib::PointInPolygonResult::IsOutside)
            ++inside;
    return inside % 2 == 1;
}

inline std::vector<segment_voronoi::MedialPoint>
allPoints(const std::vector<segment_voronoi::MedialPolyline>& lines)
{
    std::vector<segment_voronoi::MedialPoint> out;
    for (const auto& l : lines)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

} // namespace vcarve_test

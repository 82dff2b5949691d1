// Convex hull of projected rings, sideways translation of polylines and
// self-intersection removal.
#include "geometry/PathUtilities.h"

#include "geometry/ContourConversion.h"
#include "geometry/PointMath.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

double cross(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Right-hand normal (y, -x) of a unit direction, y up.
PointD rightNormal(const PointD& unit)
{
    return {unit.y, -unit.x};
}

// Unit direction from a to b, or nothing for a segment shorter than 1e-6.
bool unitDirection(const PointD& a, const PointD& b, PointD& unit)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 1e-6)
        return false;
    unit = {(b.x - a.x) / length, (b.y - a.y) / length};
    return true;
}

PointD moved(const PointD& p, const PointD& direction, double amount)
{
    return {p.x + direction.x * amount, p.y + direction.y * amount};
}

// Displacement direction of an interior vertex, scaled so that the vertex
// lands on both offset lines of its segments (their meeting point); very
// sharp turns are limited so the point does not run far away.
PointD cornerDirection(const PointD& in, const PointD& out)
{
    const PointD n1 = rightNormal(in);
    const PointD n2 = rightNormal(out);
    if (std::abs(in.x * out.y - in.y * out.x) < 1e-6)
        return n1; // collinear
    const PointD sum{n1.x + n2.x, n1.y + n2.y};
    if (std::abs(dot(in, out)) < 0.087)
        return sum; // nearly right-angled: the sum of both normals
    const double scale = 1.0 / std::max(1.0 + dot(n1, n2), 0.25);
    return {sum.x * scale, sum.y * scale};
}

} // namespace

RingList convexHullOfRings(const RingList& rings)
{
    std::vector<glm::dvec2> points;
    for (const Ring& ring : rings)
        points.insert(points.end(), ring.begin(), ring.end());
    if (points.empty())
        return {};
    if (points.size() == 1)
        return {points};
    std::sort(points.begin(), points.end(), [](const glm::dvec2& a, const glm::dvec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return {points};

    Ring hull;
    for (const glm::dvec2& p : points) {
        while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0.0)
            hull.pop_back();
        hull.push_back(p);
    }
    const size_t lowerSize = hull.size();
    for (size_t i = points.size() - 1; i-- > 0;) {
        while (hull.size() > lowerSize &&
               cross(hull[hull.size() - 2], hull.back(), points[i]) <= 0.0)
            hull.pop_back();
        hull.push_back(points[i]);
    }
    hull.pop_back(); // repeats the first point
    return {hull};
}

PathsD translatePaths(const RingList& rings, double distance, bool rightSide)
{
    const double amount = distance * (rightSide ? 1.0 : -1.0);
    PathsD result;
    for (const Ring& ring : rings) {
        PathD path = toPathD(ring);
        if (path.size() >= 3 && Clipper2Lib::Area(path) < 0.0)
            std::reverse(path.begin(), path.end());
        path = Clipper2Lib::SimplifyPath(path, 0.2, false);
        if (path.empty())
            continue;
        const size_t n = path.size();
        PathD shifted = path;
        PointD unit;
        if (n >= 2 && unitDirection(path[0], path[1], unit))
            shifted[0] = moved(path[0], rightNormal(unit), amount);
        if (n >= 2 && unitDirection(path[n - 2], path[n - 1], unit))
            shifted[n - 1] = moved(path[n - 1], rightNormal(unit), amount);
        for (size_t i = 1; i + 1 < n; ++i) {
            PointD in, out;
            if (unitDirection(path[i - 1], path[i], in) && unitDirection(path[i], path[i + 1], out))
                shifted[i] = moved(path[i], cornerDirection(in, out), amount);
        }
        result.push_back(std::move(shifted));
    }
    return result;
}

PathsD removeSelfIntersections(const PathsD& paths)
{
    PathsD result;
    result.reserve(paths.size());
    for (const PathD& path : paths) {
        if (path.size() < 2) {
            result.push_back(path);
            continue;
        }
        Clipper2Lib::ClipperD clipper(2);
        clipper.AddSubject({path});
        PathsD united;
        clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
        // Of several pieces the largest stands for the path.
        result.push_back(united.empty() ? path : united[largestAreaIndex(united)]);
    }
    return result;
}

} // namespace Utility::contour

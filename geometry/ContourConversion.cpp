/*
 * Copies point lists between the glm and Clipper2 types and sets ring direction by the sign of the
 * area. Turning a ring reverses its points in place, so its start point can change. Rings of area
 * 0 count as positive throughout.
 */
#include "geometry/ContourConversion.h"

#include <algorithm>
#include <cmath>

namespace Utility::contour {

Clipper2Lib::PathD toPathD(const Ring& ring)
{
    Clipper2Lib::PathD path;
    path.reserve(ring.size());
    for (const glm::dvec2& p : ring)
        path.emplace_back(p.x, p.y);
    return path;
}

Clipper2Lib::PathsD toPathsD(const RingList& rings)
{
    Clipper2Lib::PathsD paths;
    paths.reserve(rings.size());
    for (const Ring& ring : rings)
        paths.push_back(toPathD(ring));
    return paths;
}

Ring toRing(const Clipper2Lib::PathD& path, bool closing)
{
    Ring ring;
    ring.reserve(path.size() + 1);
    for (const Clipper2Lib::PointD& p : path)
        ring.emplace_back(p.x, p.y);
    // A square of 4 points comes back with 5; an empty path has no first point to repeat and stays
    // empty.
    if (closing && !ring.empty())
        ring.push_back(ring.front());
    return ring;
}

bool isPositive(const Ring& ring)
{
    return Clipper2Lib::Area(toPathD(ring)) >= 0.0;
}

void makePositive(Clipper2Lib::PathD& path)
{
    if (Clipper2Lib::Area(path) < 0.0)
        std::reverse(path.begin(), path.end());
}

void makeNegative(Clipper2Lib::PathD& path)
{
    // The test includes 0, so a ring without area is reversed on every call.
    if (Clipper2Lib::Area(path) >= 0.0)
        std::reverse(path.begin(), path.end());
}

void orientByFlag(Clipper2Lib::PathD& path, EdgeFlag flag)
{
    if (flag == EdgeFlagPositive)
        makePositive(path);
    else if (flag == EdgeFlagNegative)
        makeNegative(path);
}

size_t largestAreaIndex(const Clipper2Lib::PathsD& paths)
{
    size_t best = 0;
    // Starts below 0 so that a ring of area 0 can still be chosen. Ties keep the earlier ring. An
    // empty list also yields index 0, so callers have to rule it out before indexing.
    double bestArea = -1.0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const double area = std::abs(Clipper2Lib::Area(paths[i]));
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

} // namespace Utility::contour

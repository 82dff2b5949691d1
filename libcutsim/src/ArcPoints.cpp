/*
 * Turns an arc given by its start, target and centre offsets into points along it. Both ends are
 * mapped to in-plane (u, v) and axial w; the angle then sweeps about the centre while w moves
 * linearly, which gives a helix when the ends differ in w. An empty result means that no arc could
 * be formed.
 */
#include "libcutsim/src/ArcPoints.h"
#include "cutsim/ArcCentre.h"

#include <algorithm>
#include <cmath>

namespace cutsim {

namespace {

constexpr double kArcEpsilon = 0.00001;
constexpr double kFiveDegrees = 0.08726647;

// In-plane (u, v) and axial coordinate of a point.
struct PlaneCoords
{
    double u, v, w;
};

PlaneCoords toPlane(const glm::vec3& p, ArcPlane plane)
{
    switch (plane) {
    case ArcPlane::XZ:
        return {p.x, p.z, p.y};
    case ArcPlane::YZ:
        return {p.y, p.z, p.x};
    case ArcPlane::XY:
        break;
    }
    return {p.x, p.y, p.z};
}

// The inverse of toPlane: the axis order of each case must match there and here.
glm::vec3 fromPlane(double u, double v, double w, ArcPlane plane)
{
    switch (plane) {
    case ArcPlane::XZ:
        return {static_cast<float>(u), static_cast<float>(w), static_cast<float>(v)};
    case ArcPlane::YZ:
        return {static_cast<float>(w), static_cast<float>(u), static_cast<float>(v)};
    case ArcPlane::XY:
        break;
    }
    return {static_cast<float>(u), static_cast<float>(v), static_cast<float>(w)};
}

} // namespace

std::size_t boundedPieceCount(double wanted, std::size_t maxCount)
{
    // Written negated so that NaN also gives one piece; the cast below then sees only values under
    // maxCount.
    if (!(wanted >= 2.0))
        return 1;
    if (wanted >= static_cast<double>(maxCount))
        return maxCount;
    return static_cast<std::size_t>(wanted);
}

std::vector<glm::vec3> arcPoints(const glm::vec3& start, const glm::vec3& target, ArcPlane plane,
                                 bool g2, const ArcOffsets& offsets, std::size_t maxPoints,
                                 std::int64_t turns)
{
    bool hasU = false, hasV = false;
    double du = 0.0, dv = 0.0;
    switch (plane) {
    case ArcPlane::XY:
        hasU = offsets.hasI, hasV = offsets.hasJ, du = offsets.i, dv = offsets.j;
        break;
    case ArcPlane::XZ:
        hasU = offsets.hasI, hasV = offsets.hasK, du = offsets.i, dv = offsets.k;
        break;
    case ArcPlane::YZ:
        hasU = offsets.hasJ, hasV = offsets.hasK, du = offsets.j, dv = offsets.k;
        break;
    }
    std::vector<glm::vec3> points;
    if (!hasU && !hasV)
        return points;
    const PlaneCoords s = toPlane(start, plane);
    const PlaneCoords e = toPlane(target, plane);
    const double cu = s.u + du, cv = s.v + dv;
    const double radius = std::hypot(s.u - cu, s.v - cv);
    // A radius that is not finite (coordinates that overflowed) is no arc.
    if (!(radius > kArcEpsilon) || !std::isfinite(radius))
        return points;

    // X and Z as (u, v) form a left-handed pair seen from +Y, so the turning sense flips in this
    // plane.
    const bool clockwise = plane == ArcPlane::XZ ? !g2 : g2;
    const double startAngle = std::atan2(s.v - cv, s.u - cu);
    const double sweep = arcSweep(s.u, s.v, e.u, e.v, cu, cv, clockwise, turns);
    if (!std::isfinite(sweep))
        return points;
    // Pieces span at most five degrees and one unit of arc length, unless maxPoints caps them: a
    // quarter turn of radius 20 asks for 18 by angle and 32 by length, so it gets 32.
    const double wanted =
        std::max(std::ceil(std::fabs(sweep) / kFiveDegrees), std::ceil(radius * std::fabs(sweep)));
    const std::size_t count = boundedPieceCount(wanted, maxPoints);
    points.reserve(count);
    // Counting from 1 leaves the start point out of the list.
    for (std::size_t i = 1; i <= count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        const double angle = startAngle + sweep * t;
        points.push_back(fromPlane(cu + radius * std::cos(angle), cv + radius * std::sin(angle),
                                   s.w + (e.w - s.w) * t, plane));
    }
    // The radius comes from the start alone, so the last computed point can miss the target; this
    // ends the arc exactly on it.
    points.back() = target;
    return points;
}

} // namespace cutsim

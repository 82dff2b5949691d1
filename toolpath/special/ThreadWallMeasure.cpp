/*
 * Turns the points of one wall into a centre and a diameter. measureWallCircle picks the measuring
 * plane with wallLiesAlongY, takes the farthest pair, then settles on that pair, a fitted circle
 * or a fallback centre. centreOnWallAxis is a second step for walls with a known axis: it
 * overwrites a circle already measured, and needs a height that the caller takes from that
 * measured centre. Nothing is kept between calls.
 */
#include "toolpath/special/ThreadWallMeasure.h"

#include "toolpath/special/PointCircleFit.h"

#include "toolpath/engine/PathGenerator.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace SpecialPaths {

namespace {

double roundWall3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// The first strictly farthest pair over all pairs.
WallPair allPairsFarthest(const std::vector<glm::vec3>& points, bool alongY)
{
    // The distance starts far below zero, so even two coincident points replace it. With fewer
    // than two points the loops find no pair, and the negative distance and zero indices are
    // returned.
    WallPair best;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const double du = double(points[i].x) - double(points[j].x);
            const double dv = alongY ? double(points[i].z) - double(points[j].z)
                                     : double(points[i].y) - double(points[j].y);
            const double d = std::sqrt(du * du + dv * dv);
            if (d > best.distance) {
                best.distance = d;
                best.first = int(i);
                best.second = int(j);
            }
        }
    }
    // Equal indices mean no pair was found, and the midpoint stays zero. Otherwise it is the
    // midpoint in all three axes, including the one left out of the distance.
    if (best.first != best.second) {
        const glm::dvec3 a(points[best.first]);
        const glm::dvec3 b(points[best.second]);
        best.midpoint = glm::vec3((a + b) * 0.5);
    }
    return best;
}

// The ratio of the principal axes of the spread of x and z.
double xzAxisRatio(const std::vector<glm::vec3>& points)
{
    double mx = 0.0, mz = 0.0;
    for (const glm::vec3& p : points) {
        mx += p.x;
        mz += p.z;
    }
    mx /= double(points.size());
    mz /= double(points.size());
    double sxx = 0.0, sxz = 0.0, szz = 0.0;
    for (const glm::vec3& p : points) {
        const double dx = p.x - mx;
        const double dz = p.z - mz;
        sxx += dx * dx;
        sxz += dx * dz;
        szz += dz * dz;
    }
    // The principal spreads are the eigenvalues of the 2x2 scatter matrix, found from its trace
    // and determinant. With sxx 4, szz 1 and sxz 0 the trace is 5, the determinant 4 and the root
    // 3, giving 4 and 1 and a ratio of 2. The sums need no division by the point count, which
    // would cancel in the ratio.
    const double trace = sxx + szz;
    const double det = sxx * szz - sxz * sxz;
    // Rounding can make the discriminant of a round spread a hair negative.
    const double root = std::sqrt(std::max(0.0, trace * trace - 4.0 * det));
    const double l1 = (trace + root) / 2.0;
    const double l2 = (trace - root) / 2.0;
    return std::sqrt(l1 / l2);
}

} // namespace

bool wallLiesAlongY(const std::vector<glm::vec3>& points)
{
    // A ring of 12 points starting on the X axis, repeated at two y values, has seven z heights
    // and passes. One more row of points between the ends makes three y values, and the wall
    // counts as upright.
    std::set<float> ys, zs;
    for (const glm::vec3& p : points) {
        ys.insert(p.y);
        zs.insert(p.z);
    }
    return ys.size() == 2 && zs.size() >= 6;
}

WallPair farthestWallPair(const std::vector<glm::vec3>& points, bool alongY)
{
    // The pair search grows with the square of the count: 1000 points already mean 499500 pairs.
    if (points.size() < 1001)
        return allPairsFarthest(points, alongY);
    WallPair pair;
    // Points on one line give an infinite or NaN ratio, which is not below 1.3, so they go to the
    // slanted search.
    if (xzAxisRatio(points) < 1.3)
        PathGenerator::FindFarthestPointsForCircularHole(points, pair.first, pair.second,
                                                         pair.distance, pair.midpoint);
    else
        PathGenerator::FindFarthestPointsForSlantedSemicircle(points, pair.first, pair.second,
                                                              pair.distance, pair.midpoint);
    return pair;
}

WallCircle measureWallCircle(const std::vector<glm::vec3>& points, const glm::vec3& meshCentre)
{
    glm::vec3 lo = points.front();
    glm::vec3 hi = points.front();
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float ex = hi.x - lo.x;
    const float ey = hi.y - lo.y;
    const bool alongY = wallLiesAlongY(points);
    const WallPair pair = farthestWallPair(points, alongY);
    const double dp = roundWall3(pair.distance);
    const float zmid = (hi.z + lo.z) / 2.0f;
    const double rx = roundWall3(ex);
    const double ry = roundWall3(ey);
    const glm::vec3 boxCentre((lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, zmid);

    WallCircle circle;
    // A half circle of radius 10 has a 20 by 10 box. Its box centre lies 5 off the true centre,
    // while the farthest pair spans the diameter and its midpoint is the centre. Both extents are
    // already rounded to 0.001, so 1e-6 only absorbs floating-point noise.
    if (std::abs(rx - 2.0 * ry) < 1e-6 || std::abs(2.0 * rx - ry) < 1e-6) {
        circle.centre = glm::vec3(pair.midpoint.x, pair.midpoint.y, zmid);
        circle.diameter = dp;
        return circle;
    }
    glm::vec3 fitted(0.0f);
    double radius = 0.0;
    const glm::vec3 normal = alongY ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    if (FitCircleFromPoints3D(points, normal, fitted, radius, nullptr)) {
        circle.diameter = 2.0 * radius;
        // The fit supplies the two coordinates in its plane; the one along the normal comes from
        // the mesh centre.
        circle.centre = alongY ? glm::vec3(fitted.x, meshCentre.y, fitted.z)
                               : glm::vec3(fitted.x, fitted.y, meshCentre.z);
        return circle;
    }
    circle.diameter = dp;
    circle.centre = meshCentre;
    // The mesh centre stands unless the extents are equal or one exceeds the pair distance, and it
    // also lies clearly off the box. A 20 by 20 by 10 box has a diagonal of 30, so a mesh centre
    // more than 1.5 away gives way to the box centre.
    if (std::abs(rx - ry) <= 1e-6 || rx - 1e-6 > dp || ry - 1e-6 > dp) {
        const double height = double(hi.z) - double(lo.z);
        const double diagonal = std::sqrt(double(ex) * ex + double(ey) * ey + height * height);
        const double offCentre = glm::distance(glm::dvec3(meshCentre), glm::dvec3(boxCentre));
        if (diagonal > 0.001 && offCentre > 0.05 * diagonal)
            circle.centre = boxCentre;
    }
    return circle;
}

bool centreOnWallAxis(const float axisPoint[3], const float axisDirection[3], double radius,
                      const glm::mat4& toWork, float zMid, WallCircle& circle)
{
    const auto finite = [](const glm::dvec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    // Within one degree of the work Z axis.
    constexpr double kUpright = 0.9998476951563913;
    if (!std::isfinite(radius) || radius <= 0.01)
        return false;
    const glm::dmat4 frame(toWork);
    const glm::dmat3 linear(frame);
    const glm::dvec3 n =
        glm::normalize(glm::dvec3(axisDirection[0], axisDirection[1], axisDirection[2]));
    // A zero direction normalizes to NaN and is turned away here.
    if (!finite(n))
        return false;
    const glm::dvec3 p(frame * glm::dvec4(axisPoint[0], axisPoint[1], axisPoint[2], 1.0));
    if (!finite(p))
        return false;
    const glm::dvec3 w = linear * n;
    const double length = glm::length(w);
    if (!std::isfinite(length) || length <= 1e-8)
        return false;
    const double upright = w.z / length;
    if (std::abs(upright) < kUpright)
        return false;
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and e1 would lose its direction.
    const glm::dvec3 helper = std::abs(n.z) >= 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 0, 1);
    const glm::dvec3 e1 = glm::normalize(glm::cross(n, helper));
    const glm::dvec3 e2 = glm::normalize(glm::cross(n, e1));
    const double r1 = radius * glm::length(linear * e1);
    const double r2 = radius * glm::length(linear * e2);
    if (!std::isfinite(r1) || !std::isfinite(r2) || r1 <= 0.01 || r2 <= 0.01)
        return false;
    // The allowed difference is 0.01 up to a radius of 10 and 0.1 percent above it, so 0.05 at
    // radius 50.
    if (std::abs(r2 - r1) > std::max(0.001 * std::max(r1, r2), 0.01))
        return false;
    // The sign of upright is kept so that an axis pointing down works too: from z 10 to zMid 4
    // with upright -1, t is 6 and the point lands at 4. The upright check above keeps the divisor
    // away from zero.
    const double t = (double(zMid) - p.z) / upright;
    const glm::dvec3 x = p + t * w / length;
    if (!finite(x))
        return false;
    circle.centre = glm::vec3(float(x.x), float(x.y), zMid);
    circle.diameter = r1 + r2;
    return true;
}

} // namespace SpecialPaths

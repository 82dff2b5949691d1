/*
 * Tests a cutter pose against boxes and triangles. MakeToolFrame turns the pose into a tip with
 * three axes; BoxMayTouchTool rejects boxes by a conservative bound, and TriangleHitsTool decides
 * for a single triangle. The latter rewrites the triangle as (x, y, h) in the tool frame, splits
 * the cutter by height into ball, taper and cylinder, clips the triangle to each piece's slab and
 * asks whether the piece's quadric goes negative on what is left. The frame must come from a
 * successful MakeToolFrame call, since the tests rely on unit, perpendicular axes.
 */
#include "toolpath/fouraxis/collision/ToolPoseTests.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ToolCollision {

namespace {

bool allFinite(const glm::dvec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double absDot(const glm::dvec3& axis, const glm::dvec3& half)
{
    // Half the length of the box's projection on the axis: half extents (1, 2, 3) on the axis
    // (0.6, 0.8, 0) give 0.6 + 1.6 = 2.2.
    return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
}

// One axial piece of the cutter: the quadric x^2 + y^2 + a h^2 + b h + f,
// negative inside, tested on the triangle clipped to [low, high].
bool pieceHits(const ToolPolygon& triangle, double low, double high, double a, double b, double f)
{
    const ToolPolygon above = ClipPolygonAtHeight(triangle, low, true);
    if (above.count == 0)
        return false;
    const ToolPolygon slab = ClipPolygonAtHeight(above, high, false);
    return QuadricNegativeOnPolygon(slab, a, b, f);
}

double quadricAt(const glm::dvec3& p, double a, double b, double f)
{
    return p.x * p.x + p.y * p.y + a * p.z * p.z + b * p.z + f;
}

} // namespace

bool MakeToolFrame(const Pose& pose, ToolFrame& frame)
{
    if (!allFinite(pose.position) || !allFinite(pose.direction))
        return false;
    const double length = glm::length(pose.direction);
    // Written as a negation so that NaN fails too; the second condition catches a length that
    // overflowed to infinity.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    const glm::dvec3 d = pose.direction / length;
    // The helper must not be nearly parallel to d, or the cross product would vanish and e1 could
    // not be normalised. For d = (1, 0, 0) the helper is the z axis, which gives e1 = (0, 1, 0)
    // and e2 = (0, 0, 1).
    const glm::dvec3 helper =
        std::fabs(d.z) < 0.9 ? glm::dvec3(0.0, 0.0, 1.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 e1 = glm::normalize(glm::cross(helper, d));
    frame.tip = pose.position;
    frame.d = d;
    frame.e1 = e1;
    frame.e2 = glm::cross(d, e1);
    return allFinite(frame.e1) && allFinite(frame.e2);
}

double ToolTaperSlope(const ToolGeometry& tool)
{
    if (tool.kind != 2 && tool.kind != 3)
        return 0.0;
    // Asked for every box and triangle a pose meets, of one tool at a time:
    // each thread keeps its last angle's slope (matched bit for bit).
    thread_local double lastAngle = 0.0, lastSlope = 0.0;
    thread_local bool known = false;
    // The flag covers the first call, when no slope has been computed yet. Comparing bytes lets a
    // NaN angle match itself and tells 0 from -0, which costs no more than another tangent.
    if (!known || std::memcmp(&lastAngle, &tool.taperHalfAngle, sizeof lastAngle) != 0) {
        lastAngle = tool.taperHalfAngle;
        lastSlope = std::tan(Math::radiansOf(tool.taperHalfAngle));
        known = true;
    }
    return lastSlope;
}

// Errs towards true: a box that passes may still miss the cutter, but one that could touch it must
// not be dropped, because its triangles would then go untested. The 1e-9 terms absorb rounding for
// the same reason.
bool BoxMayTouchTool(const ToolGeometry& tool, const ToolFrame& frame, const glm::dvec3& boxMin,
                     const glm::dvec3& boxMax, double clearance, const glm::dvec3& extra)
{
    const double length = tool.overallLength;
    const double slope = ToolTaperSlope(tool);
    const glm::dvec3 offset = (boxMin + boxMax) * 0.5 - frame.tip;
    const glm::dvec3 half = (boxMax - boxMin) * 0.5;
    const double ac = glm::dot(offset, frame.d);
    const double ah = absDot(frame.d, half) + extra.x + 1e-9;
    if (ac + ah < -clearance || ac - ah > length + clearance)
        return false;
    // The radius is read at the greatest height shared by box and cutter, which bounds the lower
    // heights as long as the radius does not shrink towards the shank.
    const double hTop = std::min(length, ac + ah + clearance);
    const double reach = ToolRadiusAtHeight(tool, hTop) + (1.0 + slope) * clearance + 1e-9;
    const double q1 = std::max(
        std::fabs(glm::dot(offset, frame.e1)) - absDot(frame.e1, half) - extra.y - 1e-9, 0.0);
    if (q1 > reach)
        return false;
    const double q2 = std::max(
        std::fabs(glm::dot(offset, frame.e2)) - absDot(frame.e2, half) - extra.z - 1e-9, 0.0);
    if (q2 > reach)
        return false;
    // Each gap can fit on its own while the corner does not: with a reach of 3 and gaps of 2.5
    // each, 12.5 exceeds 9 and the box is dropped.
    return reach * reach >= q1 * q1 + q2 * q2;
}

bool TriangleHitsTool(const ToolGeometry& tool, const ToolFrame& frame,
                      const TriangleRecord& triangle, double clearance, double tolerance)
{
    const double delta = clearance;
    const double length = tool.overallLength;
    const double rt = tool.tipDiameter / 2.0;
    const double rs = tool.shankDiameter / 2.0;
    const double slope = ToolTaperSlope(tool);

    ToolPolygon polygon;
    polygon.count = 3;
    const glm::dvec3 corners[3] = {triangle.vertex0, triangle.vertex1, triangle.vertex2};
    for (int i = 0; i < 3; ++i) {
        const glm::dvec3 v = corners[i] - frame.tip;
        polygon.points[std::size_t(i)] =
            glm::dvec3(glm::dot(v, frame.e1), glm::dot(v, frame.e2), glm::dot(v, frame.d));
    }
    const double hMin = std::min({polygon.points[0].z, polygon.points[1].z, polygon.points[2].z});
    const double hMax = std::max({polygon.points[0].z, polygon.points[1].z, polygon.points[2].z});

    // Height and radius at which the piece above the ball begins; without a ball that is the tip
    // itself.
    double zS0 = 0.0;
    double rS0 = rt;
    if (tool.kind == 1 || tool.kind == 2) {
        const double alpha = Math::radiansOf(tool.taperHalfAngle);
        // Kind 1 has a full half ball. For kind 2 the taper leaves the ball at their tangent
        // circle, below the equator: with rt = 2 and a half-angle of 30 degrees, zT = 1 and rT =
        // 1.732.
        const double zT = tool.kind == 1 ? rt : (1.0 - std::sin(alpha)) * rt;
        const double rT = tool.kind == 1 ? rt : rt * std::cos(alpha);
        const double top = std::min(length, zT) + delta;
        if (hMax >= -delta && top >= hMin) {
            // A ball of radius s centred at height rt, expanded to x^2 + y^2 + h^2 - 2 rt h + rt^2
            // - s^2. The guard is needed because squaring would turn a negative s into a real
            // ball.
            const double s = rt + delta - tolerance;
            if (s > 0.0 && pieceHits(polygon, -delta, top, 1.0, -2.0 * rt, rt * rt - s * s))
                return true;
        }
        // The cutter ends within the ball, so no further piece follows.
        if (zT >= length)
            return false;
        zS0 = zT;
        rS0 = rT;
    }

    if (tool.kind == 2 || tool.kind == 3) {
        // A zero half-angle never reaches a wider shank.
        double zS = zS0;
        // Height at which the taper has widened to the shank: rS0 = 1, rs = 3, zS0 = 0 and a slope
        // of 0.1 give 20. An infinite zS lets the taper fill the whole length and makes the shank
        // part below return early.
        if (slope > 0.0)
            zS = (rs - rS0) / slope + zS0;
        else if (rs > rS0)
            zS = std::numeric_limits<double>::infinity();
        const double top = std::min(length, zS) + delta;
        if (!(zS0 - delta > hMax || hMin > top)) {
            // The grown radius at height h is slope * h + k, and its square is subtracted from x^2
            // + y^2. At the slab's lower end it comes to rS0 + delta - tolerance; while that is
            // not negative, the mirrored half of the cone beyond the apex stays outside the slab.
            // The factor 1 + slope covers growth by delta both along and across the axis.
            const double k = (1.0 + std::fabs(slope)) * delta + rS0 - zS0 * slope - tolerance;
            if (pieceHits(polygon, zS0 - delta, top, -slope * slope, -2.0 * k * slope, -k * k))
                return true;
        }
        if (length <= zS || zS - delta > hMax || hMin > length + delta)
            return false;
        const double rc = rs + delta - tolerance;
        return pieceHits(polygon, zS - delta, length + delta, 0.0, 0.0, -rc * rc);
    }

    // The kinds without a taper continue as a cylinder of the tip radius, so the shank diameter
    // plays no part here.
    if (zS0 - delta > hMax || hMin > length + delta)
        return false;
    const double rc = rt + delta - tolerance;
    return pieceHits(polygon, zS0 - delta, length + delta, 0.0, 0.0, -rc * rc);
}

ToolPolygon ClipPolygonAtHeight(const ToolPolygon& polygon, double bound, bool keepAbove)
{
    ToolPolygon out;
    if (polygon.count == 0)
        return out;
    const auto distance = [&](const glm::dvec3& p) {
        return keepAbove ? p.z - bound : bound - p.z;
    };
    const auto emit = [&](const glm::dvec3& p) {
        if (out.count >= out.points.size())
            throw std::out_of_range("Clipped tool polygon exceeds 12 points");
        out.points[out.count++] = p;
    };
    // Starting from the last point brings the closing edge into the loop.
    glm::dvec3 previous = polygon.points[polygon.count - 1];
    double dPrevious = distance(previous);
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const glm::dvec3& current = polygon.points[i];
        const double dCurrent = distance(current);
        if ((dPrevious >= 0.0) != (dCurrent >= 0.0)) {
            // The distances differ in sign, so the divisor cannot be zero: 2 and -6 give 0.25. A
            // point exactly on the bound is kept and may be emitted again as a crossing;
            // QuadricNegativeOnPolygon skips the zero-length edge this leaves.
            const double lambda = dPrevious / (dPrevious - dCurrent);
            emit(previous + lambda * (current - previous));
        }
        if (dCurrent >= 0.0)
            emit(current);
        previous = current;
        dPrevious = dCurrent;
    }
    return out;
}

bool QuadricNegativeOnPolygon(const ToolPolygon& polygon, double a, double b, double f)
{
    constexpr double inside = -1e-12;
    const std::size_t n = polygon.count;
    for (std::size_t i = 0; i < n; ++i) {
        if (quadricAt(polygon.points[i], a, b, f) < inside)
            return true;
    }
    for (std::size_t j = 0; j < n; ++j) {
        const glm::dvec3& p = polygon.points[(j + n - 1) % n];
        const glm::dvec3 e = polygon.points[j] - p;
        const double q = a * e.z * e.z + e.x * e.x + e.y * e.y;
        // With q at or below zero the quadric is linear or concave along the edge, so its minimum
        // is at an end point, which has been tested already.
        if (!(q > 1e-20))
            continue;
        // For a cylinder of radius 1 and the edge from (-2, 0.5) to (2, 0.5), q = 16 and lambda =
        // 0.5; the value there is -0.75 although both ends give 3.25.
        double lambda = -(2.0 * (a * p.z * e.z + p.x * e.x + p.y * e.y) + b * e.z) / (2.0 * q);
        lambda = std::clamp(lambda, 0.0, 1.0);
        if (quadricAt(p + lambda * e, a, b, f) < inside)
            return true;
    }
    if (n <= 2)
        return false;
    const glm::dvec3& v0 = polygon.points[0];
    // An interior minimum needs a form that is positive definite in the polygon's plane, hence the
    // conditions on a11, a22 and det; otherwise the minimum is on the outline, covered above. The
    // fan triangles share one plane, so they look for the same stationary point, each within its
    // own area.
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const glm::dvec3 e1 = polygon.points[j] - v0;
        const glm::dvec3 e2 = polygon.points[j + 1] - v0;
        const double a11 = e1.x * e1.x + e1.y * e1.y + a * e1.z * e1.z;
        const double a22 = e2.x * e2.x + e2.y * e2.y + a * e2.z * e2.z;
        const double a12 = e1.x * e2.x + e1.y * e2.y + a * e1.z * e2.z;
        if (!(a11 > 0.0) || !(a22 > 0.0))
            continue;
        const double product = a11 * a22;
        const double det = product - a12 * a12;
        // Relative limit against slivers and repeated points, with a fixed floor where the product
        // itself is tiny.
        const double minDet = product < 1e-20 ? 1e-34 : product * 1e-14;
        if (!(det > minDet))
            continue;
        const double g1 = v0.x * e1.x + v0.y * e1.y + a * v0.z * e1.z + b * e1.z / 2.0;
        const double g2 = v0.x * e2.x + v0.y * e2.y + a * v0.z * e2.z + b * e2.z / 2.0;
        // Cramer's rule for the point where the derivatives along e1 and e2 both vanish.
        const double s = (-g1 * a22 + g2 * a12) / det;
        const double u = (-g2 * a11 + g1 * a12) / det;
        if (s >= 0.0 && u >= 0.0 && s + u <= 1.0 &&
            quadricAt(v0 + s * e1 + u * e2, a, b, f) < inside)
            return true;
    }
    return false;
}

} // namespace ToolCollision

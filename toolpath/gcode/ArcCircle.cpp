/*
 * Builds the circle through three points in the XY plane and decides whether it may replace the
 * two chords between them. The trial function first rejects unsuitable points, then computes the
 * circle and its turning direction, and finally measures both chords against the deviation bound.
 * A radius of zero is the signal for "no circle".
 */
#include "toolpath/gcode/ArcFitter.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Fitter {

namespace {

// Arc chords may sit this far (relative to the radius) inside the circle:
// about 56.8 degrees of arc per chord.
constexpr double chordDeviation = 0.1205;

} // namespace

double deviationBound(double r)
{
    // The two limits meet at a radius of about 0.83: radius 0.5 allows 0.06025, radius 20 allows
    // 0.1.
    return std::min(chordDeviation * r, fittingTolerance);
}

EMovePathType ArcFitter::circle_by_3points(const glm::vec3& p1, const glm::vec3& p2,
                                           const glm::vec3& p3, glm::vec3& center, double& radius,
                                           EMovePathType& direction)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Twice the signed area of the triangle in XY; near zero the points are collinear or coincide,
    // and the divisions below would blow up. For (2,0), (1,1), (0,0) it is 2, giving centre (1,0)
    // and radius 1.
    const double det = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
    if (std::fabs(det) <= 0.00001) {
        reset_circle(center, radius, direction);
        return direction;
    }
    const double m1 = x1 * x1 + y1 * y1;
    const double m2 = x2 * x2 + y2 * y2;
    const double m3 = x3 * x3 + y3 * y3;
    const double cx = (m1 * (y2 - y3) + m2 * (y3 - y1) + m3 * (y1 - y2)) / (2.0 * det);
    const double cy = (m1 * (x3 - x2) + m2 * (x1 - x3) + m3 * (x2 - x1)) / (2.0 * det);
    radius = std::hypot(x1 - cx, y1 - cy);
    if (radius > 2000.0) {
        reset_circle(center, radius, direction);
        return direction;
    }
    center = glm::vec3(static_cast<float>(cx), static_cast<float>(cy), (p1.z + p3.z) * 0.5f);
    const float r1x = p1.x - center.x, r1y = p1.y - center.y;
    const float r2x = p2.x - center.x, r2y = p2.y - center.y;
    const float r3x = p3.x - center.x, r3y = p3.y - center.y;
    // Cross products of the radius vectors, for the turns p1 to p2 and p2 to p3. In the example
    // above both are 1, so the arc is counterclockwise.
    const float b = r1x * r2y - r1y * r2x;
    const float a = r2x * r3y - r2y * r3x;
    if (std::fabs(b) < 0.00001f || std::fabs(a) < 0.00001f)
        std::cerr << "The two points are too close to judge clockwise or counterclockwise "
                     "direction!\n";
    // Mixed signs, as when one turn exceeds 180 degrees, match neither branch, so callers must
    // initialise direction.
    if (b > 0.0f && a > 0.0f)
        direction = EMovePathType::CounterClockwiseArc;
    else if (b < 0.0f && a < 0.0f)
        direction = EMovePathType::ClockwiseArc;
    return direction;
}

bool ArcFitter::try_circle_by_3points(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                      glm::vec3& center, double& radius, EMovePathType& direction,
                                      double pitch)
{
    if (!is_same_direction(p1, p2, p3) || is_over_arc_span(p1, p2, p3))
        return false;
    // Compared exactly, so planar mode needs the constant itself; any other pitch admits points of
    // differing height.
    if (pitch == planarPitch && !is_same_zvalue(p1, p2, p3))
        return false;
    circle_by_3points(p1, p2, p3, center, radius, direction);
    if (radius == 0.0)
        return false;
    const double bound = deviationBound(radius);
    // In the plane, as the arc is written: a helix climbs along its axis.
    const auto flat = [](const glm::vec3& q) { return glm::vec3(q.x, q.y, 0.0f); };
    if (is_over_deviation(flat(p1), flat(p2), flat(center), radius, bound) ||
        is_over_deviation(flat(p2), flat(p3), flat(center), radius, bound)) {
        // Clears the outputs so that a rejected circle does not linger in the caller's variables.
        reset_circle(center, radius, direction);
        return false;
    }
    return true;
}

} // namespace Fitter

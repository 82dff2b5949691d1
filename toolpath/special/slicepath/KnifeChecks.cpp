/*
 * Decides whether a cutter with its tip at height z reaches a model point, by comparing the
 * squared horizontal distance with the squared radius the cutter has at the point's height. One
 * function per shape works out that radius, and a dispatcher picks the shape from the tool type.
 */
#include "toolpath/special/slicepath/KnifeChecks.h"
#include "geometry/MathConstants.h"

#include <cmath>

namespace {

float planarDistanceSquared(const Point_CL& c, const Point_CL& q)
{
    const float dx = q.x - c.x;
    const float dy = q.y - c.y;
    return dx * dx + dy * dy;
}

} // namespace

bool ballKnifeTouches(const Point_CL& cutter, const Point_CL& q, float z, float radius)
{
    const float d2 = planarDistanceSquared(cutter, q);
    if (q.z <= z)
        return false;
    if (q.z >= z + radius - 0.001f)
        return d2 < radius * radius;
    // Pythagoras in the ball: radius 3, z 0 and a point at height 1 give rise 2, so it touches
    // when d2 is under 9 - 4 = 5.
    const float rise = z + radius - q.z;
    return d2 < radius * radius - rise * rise;
}

bool flatKnifeTouches(const Point_CL& cutter, const Point_CL& q, float z, float radius)
{
    if (q.z <= z)
        return false;
    return planarDistanceSquared(cutter, q) < radius * radius;
}

bool taperKnifeTouches(const Point_CL& cutter, const Point_CL& q, float z, float radius,
                       float halfAngle)
{
    const float d2 = planarDistanceSquared(cutter, q);
    if (q.z <= z)
        return false;
    const float ratio = std::tan(halfAngle);
    // Height above the tip where the cone reaches full radius. At 45 degrees and radius 3 that is
    // 3, and a point 1 above the tip is touched within a distance of 1.
    const float height = radius / ratio;
    if (q.z >= z + height - 0.001f)
        return d2 < radius * radius;
    const float reach = (q.z - z) * ratio;
    return d2 < reach * reach;
}

bool knifeTouches(const Point_CL& cutter, const Point_CL& q, float z, int toolType, float radius,
                  float halfAngle)
{
    switch (toolType) {
    case 0:
    case 4:
        return ballKnifeTouches(cutter, q, z, radius);
    case 1:
        return flatKnifeTouches(cutter, q, z, radius);
    case 2:
    case 3:
        return taperKnifeTouches(cutter, q, z, radius, halfAngle);
    default:
        return false;
    }
}

float knifeHalfAngleRadians(float degrees)
{
    return degrees * Math::kPiF / 180.0f;
}

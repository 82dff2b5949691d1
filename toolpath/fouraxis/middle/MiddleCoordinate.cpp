/*
 * Rounds coordinates to six decimals and reduces directions to unit vectors in the x-y plane,
 * passing non-finite coordinates through for the caller to detect.
 */
#include "toolpath/fouraxis/middle/MiddleCoordinate.h"

#include "toolpath/fouraxis/rest/SixDecimals.h"

#include <cmath>

namespace Path4d {

double RoundMiddleCoordinate(double value)
{
    if (!std::isfinite(value))
        return value;
    return RoundToSixDecimals(value);
}

glm::dvec3 RoundMiddlePoint(const glm::dvec3& p)
{
    return {RoundMiddleCoordinate(p.x), RoundMiddleCoordinate(p.y), RoundMiddleCoordinate(p.z)};
}

glm::dvec3 Stage4PlanarUnit(const glm::dvec3& d)
{
    const double squared = d.x * d.x + d.y * d.y;
    // Guards the division below: a planar length of 1e-9 or less counts as no direction.
    if (squared <= 1e-18)
        return {1.0, 0.0, 0.0};
    const double length = std::sqrt(squared);
    return {d.x / length, d.y / length, 0.0};
}

} // namespace Path4d

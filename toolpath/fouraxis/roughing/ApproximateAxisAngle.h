#pragma once
// The angle of a point about the rotary axis to within kAxisAngleError,
// several times cheaper than the library's arc tangent: enough to tell
// which field columns a point or piece can reach, and to name a point's
// nearest column wherever it does not lie within a hair of halfway between
// two.

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace CoarsePath4d {

// The largest difference from the exact angle, in radians: the polynomial
// below stays within 1.2e-8 of atan on [0, 1], the octant steps add
// rounding only.
constexpr double kAxisAngleError = 1e-7;

// In [-pi, pi], as std::atan2(y, x); 0 at the axis.
inline double ApproximateAxisAngle(float x, float y)
{
    const double ax = std::fabs(double(x)), ay = std::fabs(double(y));
    const double larger = std::max(ax, ay);
    if (!(larger > 0.0))
        return 0.0;
    const double z = std::min(ax, ay) / larger;
    const double w = z * z;
    // atan(z) / z as a polynomial in z * z: the Chebyshev series of degree
    // eight on [0, 1], written out in powers.
    double p = 0.0028340642954844952;
    p = p * w - 0.016005030488997818;
    p = p * w + 0.042587607440765396;
    p = p * w - 0.0749544544113423;
    p = p * w + 0.10636754097030332;
    p = p * w - 0.14202570511397783;
    p = p * w + 0.199924835784581;
    p = p * w - 0.33333066780688714;
    p = p * w + 0.9999999842426355;
    double angle = z * p;
    if (ay > ax)
        angle = Math::kHalfPi - angle;
    if (x < 0.0f)
        angle = Math::kPi - angle;
    return std::signbit(y) ? -angle : angle;
}

} // namespace CoarsePath4d

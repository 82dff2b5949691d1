/*
 * Wraps an angle in degrees into one turn, then rounds it to a whole-degree key.
 */
#include "libcutsim/src/AngleKey.h"

#include <cmath>

namespace cutsim {

float NormalizeAngle(float angleDegrees)
{
    const float r = std::fmod(angleDegrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

int angleKey(float angleDegrees)
{
    // A tiny negative angle plus 360 rounds to 360.0f; the second pass turns that into 0.
    const float a = NormalizeAngle(NormalizeAngle(angleDegrees));
    if (!std::isfinite(a))
        return 0;
    return static_cast<int>(std::lround(a) % 360);
}

} // namespace cutsim

#include "toolpath/engine/ChamferOffset.h"
#include "geometry/MathConstants.h"

#include <cmath>

namespace ChamferOffset {

std::optional<double> coneSlope(float halfAngleDegrees)
{
    if (!(halfAngleDegrees > 0.0f && halfAngleDegrees < 90.0f))
        return std::nullopt;
    // The angle the chamfers were tuned with takes this value of pi.
    return std::tan(static_cast<double>(halfAngleDegrees) / 180.0 * Math::kPiTo7Places);
}

std::optional<float> sideOffset(float halfAngleDegrees, double tipDiameter, double tipOffset)
{
    const std::optional<double> slope = coneSlope(halfAngleDegrees);
    if (!slope)
        return std::nullopt;
    const double t = *slope;
    // Half the tip plus the cone's growth over the tip offset: the same as
    // (d / 2t + c) t, without dividing by t.
    return static_cast<float>(tipDiameter / 2.0 + tipOffset * t);
}

} // namespace ChamferOffset

#pragma once
// The five decimals the machine program writes every coordinate with. A value
// llround cannot take becomes NaN, which every check then treats as a
// position that cannot be judged.

#include <cmath>

namespace ToolCollision {

inline double RoundMachineCoordinate(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 9e13)
        return std::nan("");
    return double(std::llround(v * 100000.0)) / 100000.0;
}

// A (degrees) moved by whole turns to within half a turn of reference: the
// shortest turn from the neighbouring pose. A route whose A is carried along
// this way never jumps a full turn where the direction crosses the wrap of
// atan2, which a sweep would refuse and a midpoint would put on the far side.
inline double UnwrapMachineAngle(double a, double reference)
{
    if (!std::isfinite(a) || !std::isfinite(reference))
        return a;
    return RoundMachineCoordinate(reference + std::remainder(a - reference, 360.0));
}

} // namespace ToolCollision

#pragma once
// The five decimals the machine program writes every coordinate with. A value
// llround cannot take becomes NaN, which every check then treats as a
// position that cannot be judged.

#include <cmath>

namespace FourAxis {

inline double RoundMachineCoordinate(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 9e13)
        return std::nan("");
    return double(std::llround(v * 100000.0)) / 100000.0;
}

} // namespace FourAxis

#include "machine/control/MachineTravelRange.h"

#include <cmath>

namespace {

bool isBuiltInRange(const AxisLimits& limits)
{
    const AxisLimits builtIn;
    return limits.min == builtIn.min && limits.max == builtIn.max;
}

double travelOf(char axis, const MachineTravel& travel)
{
    switch (axis) {
    case 'X':
        return travel.x;
    case 'Y':
        return travel.y;
    case 'Z':
        return travel.z;
    default:
        return std::nan("");
    }
}

} // namespace

AxisLimits travelRangeOf(char axis, const AxisLimits& limits, const MachineTravel& travel)
{
    const double reach = travelOf(axis, travel);
    if (!isBuiltInRange(limits) || !std::isfinite(reach) || reach <= 0.0)
        return limits;
    return AxisLimits{-reach, reach};
}

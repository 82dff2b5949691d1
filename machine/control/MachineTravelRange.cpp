/*
 * Chooses the range an axis is checked against and judges moves by it. Limits that differ from the
 * built-in range win outright; otherwise the machine's window replaces the ends it knows.
 * axisTravelOf adds the case where a stated reason leaves no range at all.
 */
#include "machine/control/MachineTravelRange.h"

#include "machine/protocol/CommandNumberText.h"

#include <cmath>

namespace {

bool isBuiltInRange(const AxisLimits& limits)
{
    // Exact comparison with a default-made AxisLimits, so limits set by hand to those same values
    // also count as left alone.
    const AxisLimits builtIn;
    return limits.min == builtIn.min && limits.max == builtIn.max;
}

TravelWindow windowOf(char axis, const MachineTravel& travel)
{
    switch (axis) {
    case 'X':
        return travel.x;
    case 'Y':
        return travel.y;
    case 'Z':
        return travel.z;
    default:
        return {};
    }
}

} // namespace

AxisLimits travelRangeOf(char axis, const AxisLimits& limits, const MachineTravel& travel)
{
    if (!isBuiltInRange(limits))
        return limits;
    const TravelWindow window = windowOf(axis, travel);
    AxisLimits range = limits;
    // The ends are taken separately: a window with just a max of 0 gives -10000 to 0.
    if (std::isfinite(window.min))
        range.min = window.min;
    if (std::isfinite(window.max))
        range.max = window.max;
    // A window that contradicts itself tells nothing.
    if (!(range.min < range.max))
        return limits;
    return range;
}

AxisTravel axisTravelOf(char axis, const AxisLimits& limits, const MachineTravel& travel)
{
    if (!isBuiltInRange(limits))
        return AxisTravel(limits);
    const TravelWindow window = windowOf(axis, travel);
    // Checked before travelRangeOf, which ignores the reason and would return the built-in range.
    if (!window.unknown.empty())
        return AxisTravel(limits, window.unknown);
    return AxisTravel(travelRangeOf(axis, limits, travel));
}

std::string unknownTravelText(char axis, const std::string& why)
{
    return std::string(1, axis) + " has no known travel range: " + why;
}

double distanceOutside(double value, const AxisLimits& range)
{
    // NaN fails both comparisons and gives 0, so an axis that a target leaves alone counts as
    // inside.
    if (value < range.min)
        return range.min - value;
    if (value > range.max)
        return value - range.max;
    return 0.0;
}

bool keepsToTravel(double from, double to, const AxisLimits& range)
{
    const double outside = distanceOutside(to, range);
    if (outside == 0.0)
        return true;
    // An unknown start counts as inside, so no move that ends outside passes. With a max of 0,
    // going from 10 to 4 passes (4 < 10), while staying at 10 does not.
    const double standing = std::isfinite(from) ? distanceOutside(from, range) : 0.0;
    return outside < standing;
}

std::string travelRangeText(const AxisLimits& range)
{
    return "(" + command_number::fixedDecimals(range.min, 3) + " to " +
           command_number::fixedDecimals(range.max, 3) + " mm)";
}

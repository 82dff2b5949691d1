#pragma once
// The travel range an axis is checked against: the safety limits' own range
// when they give one, else the connected machine's travel window where it
// tells an end. The built-in range (-10000 to 10000, which the first save
// writes into the limits file) says nothing of the machine, so a known end
// replaces it.
//
// A machine may stand outside its range (a move sent by hand, a wrong
// homing): a move that brings it closer keeps to the range, so that the
// machine can be brought back; until it is, nothing else moves.

#include "machine/control/MachineTravel.h"
#include "machine/control/SafetyLimitsFile.h"

#include <string>
#include <utility>

// 'X', 'Y' or 'Z'; any other axis keeps its limits.
AxisLimits travelRangeOf(char axis, const AxisLimits& limits, const MachineTravel& travel);

// The range an axis is checked against, or why there is none to check
// against: an axis left at the built-in range whose machine window says
// nothing tells its travel. Moves on such an axis are refused.
struct AxisTravel
{
    AxisLimits range;
    std::string unknown;

    AxisTravel(const AxisLimits& limits = {}, std::string why = {})
        : range(limits), unknown(std::move(why))
    {
    }
    bool known() const { return unknown.empty(); }
};

AxisTravel axisTravelOf(char axis, const AxisLimits& limits, const MachineTravel& travel);

// "Z has no known travel range: <why>", the refusal of a move on it.
std::string unknownTravelText(char axis, const std::string& why);

// How far `value` lies outside `range`; 0 inside it.
double distanceOutside(double value, const AxisLimits& range);

// Whether an axis standing at `from` (not a number: not known) may go to
// `to`: it ends inside the range, or the axis stands outside it already and
// ends closer to it.
bool keepsToTravel(double from, double to, const AxisLimits& range);

// "(-375.158 to 0.000 mm)", for the refusals and the panel.
std::string travelRangeText(const AxisLimits& range);

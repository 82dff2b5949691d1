#pragma once
// The travel range an axis is checked against: the safety limits' own range
// when they give one, else the connected machine's travel. The built-in
// range (-10000 to 10000, which the first save writes into the limits file)
// says nothing of the machine, so a known travel replaces it; the machine's
// home corner is named by neither its model nor its configuration, so the
// travel reaches as far to either side of machine zero.

#include "machine/control/MachineTravel.h"
#include "machine/control/SafetyLimitsFile.h"

// 'X', 'Y' or 'Z'; any other axis keeps its limits.
AxisLimits travelRangeOf(char axis, const AxisLimits& limits, const MachineTravel& travel);

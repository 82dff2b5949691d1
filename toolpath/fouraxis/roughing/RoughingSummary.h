#pragma once
// The text of a roughing plan's summary: forty key lines (settings, frame,
// roughing counters and times) and a table of the per-layer counters. Six
// decimals for every floating-point value, whatever the locale.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"

#include <string>

namespace CoarsePath4d {

std::string RoughingSummaryText(const RoughingPlanningResult& result,
                                const RoughingPlannerParameters& parameters);

} // namespace CoarsePath4d

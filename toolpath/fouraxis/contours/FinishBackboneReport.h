#pragma once
// The closing report of the finishing closed backbone: its phase times, the
// collision tree's counters and the slowest layer, fifteen lines.

#include "toolpath/fouraxis/contours/PlanningResult.h"

#include <string>

namespace FourAxisContours {

std::string FinishBackboneReport(const PlanningResult& result);

} // namespace FourAxisContours

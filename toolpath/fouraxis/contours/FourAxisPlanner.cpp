/*
 * Stores the settings by move and adjusts that copy in place, so construction yields adjusted
 * settings or throws.
 */
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include "toolpath/fouraxis/contours/PlannerAdjustment.h"

#include <utility>

namespace FourAxisContours {

MiddlePlanner::MiddlePlanner(PlannerParameters parameters) : parameters_(std::move(parameters))
{
    detail::AdjustPlannerParameters(parameters_);
}

} // namespace FourAxisContours

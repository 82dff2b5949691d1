/*
 * Gives the planner its own copy of the settings and applies the shared field rules to it.
 */
#include "toolpath/fouraxis/rest/RestPlanner.h"

#include "toolpath/fouraxis/roughing/PlannerFieldRules.h"

#include <utility>

namespace Path4d {

Planner::Planner(RestPlannerParameters parameters) : parameters_(std::move(parameters))
{
    CoarsePath4d::detail::ApplySharedPlannerRules(parameters_);
}

} // namespace Path4d

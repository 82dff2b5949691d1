#include "FinishPlanner.h"

#include "PlannerAdjustment.h"
#include "ToolGeometry.h"

#include <utility>

namespace FinishPath4d {

Planner::Planner(PlannerParameters parameters) : parameters_(std::move(parameters))
{
    ValidateToolGeometry(parameters_.cutting_tool);
    ValidateToolGeometry(parameters_.collision_tool);
    FourAxis::detail::AdjustPlannerParameters(parameters_);
}

} // namespace FinishPath4d

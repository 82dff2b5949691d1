/*
 * Both tools are validated on the stored copy before the shared adjustment runs, so a planner with
 * a rejected tool is never constructed.
 */
#include "toolpath/fouraxis/contours/FinishPlanner.h"

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/contours/PlannerAdjustment.h"

#include <utility>

namespace FourAxisContours {

FinishPlanner::FinishPlanner(PlannerParameters parameters) : parameters_(std::move(parameters))
{
    ValidateToolGeometry(parameters_.cutting_tool);
    ValidateToolGeometry(parameters_.collision_tool);
    FourAxisContours::detail::AdjustPlannerParameters(parameters_);
}

} // namespace FourAxisContours

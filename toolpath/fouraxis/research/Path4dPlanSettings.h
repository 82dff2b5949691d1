#pragma once
// The research plan runs the roughing planner's stages, which read the
// roughing planner's settings record; this is the rest planner's record in
// that form. The two records carry the same fields under the same names;
// the roughing-only ones (plunge feed, end-turn extension, single-layer
// preview) stay off, and so does the rest planner's innermost contour.

#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

namespace Path4d {

CoarsePath4d::PlannerParameters CoarsePlanSettings(const PlannerParameters& p);

} // namespace Path4d

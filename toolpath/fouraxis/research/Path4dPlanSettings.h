#pragma once
// The research plan runs the roughing planner's stages, which read the
// roughing planner's settings record; this is the rest planner's record cut
// to it. The roughing-only fields (plunge feed, end-turn extension,
// single-layer preview) stay off, and so does the rest planner's innermost
// contour.

#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

namespace FourAxisResearch {

CoarsePath4d::RoughingPlannerParameters CoarsePlanSettings(const Path4d::RestPlannerParameters& p);

} // namespace FourAxisResearch

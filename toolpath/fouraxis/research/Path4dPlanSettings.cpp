#include "toolpath/fouraxis/research/Path4dPlanSettings.h"

namespace FourAxisResearch {

CoarsePath4d::RoughingPlannerParameters CoarsePlanSettings(const Path4d::RestPlannerParameters& p)
{
    CoarsePath4d::RoughingPlannerParameters c = p;
    // Axial roughing's own switches stay off in the research plan.
    c.PlungeFeedRate = 0.0f;
    c.RoughingEndTurnExtension = 0.0f;
    c.AxialRoughingSingleLayer = false;
    // The research plan's rotary roughing ends on the allowance loop: the
    // innermost contour is the finishing tool's own loop, where a larger
    // roughing tool does not fit, and only the rest planner cuts it.
    c.MiddleToolInnermostContour = false;
    return c;
}

} // namespace FourAxisResearch

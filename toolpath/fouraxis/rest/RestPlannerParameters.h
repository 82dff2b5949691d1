#pragma once
// The settings record of the four-axis rest (middle-tool) planner: the
// roughing planner's record with the rest planner's own defaults, and one
// switch of its own. The rest planner never reads the fields only axial
// roughing reads (the plunge feed, the end-turn extension, the single-layer
// mode); the research plan resets them when it hands the record on.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

namespace Path4d {

using CoarsePath4d::LayerConnectionStrategy;
using CoarsePath4d::RoughingStrategyKind;

struct RestPlannerParameters : CoarsePath4d::RoughingPlannerParameters
{
    RestPlannerParameters()
    {
        LayerHeight = 0.2f;
        ToolTipRadius = 0.0f;
        ToolShankRadius = 0.0f;
        FeedRate = 800.0f;
        RoughingStrategy = RoughingStrategyKind::Rotary;
        RoughingSegmentSpacing = 0.2f; // point spacing of offset loops
        MiddleToolInnermostContour = true;
        SliceDirection = glm::vec3(0.0f, 0.0f, 1.0f);
    }

    // Research plan, rotary roughing: a join lifts out of the previous
    // slice against the atoms near its last pose only, not the whole slice.
    bool RoughingTransferLocalObstacles = false;
};

} // namespace Path4d

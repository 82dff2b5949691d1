#pragma once
// What the slice-loop operations read of either four-axis planner, and which
// planner is asking: the roughing planner's versions differ in a few fixed
// ways (a finer offset arc tolerance, always searching orientations, ...).

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

namespace Path4d {

enum class PlannerVariant {
    Rest,    // the middle tool's planner
    Roughing // the roughing planner's versions
};

// The tool fields the loop operations read. Converts from the roughing
// planner's settings record, which the rest planner's extends.
struct LoopToolParameters
{
    float ToolTipRadius = 0.001f;
    float ToolShankRadius = 0.001f;
    float ToolLength = 0.001f;
    float GeometryTolerance = 0.0f; // taken off the contact radius
    float AtomicSpacing = 0.2f;
    float RetractDistance = 1.0f; // base lift of transfers

    LoopToolParameters() = default;
    LoopToolParameters(const CoarsePath4d::RoughingPlannerParameters&
                           p) // NOLINT: either planner's record converts
        : ToolTipRadius(p.ToolTipRadius), ToolShankRadius(p.ToolShankRadius),
          ToolLength(p.ToolLength), GeometryTolerance(p.GeometryTolerance),
          AtomicSpacing(p.AtomicSpacing), RetractDistance(p.RetractDistance)
    {
    }
};

} // namespace Path4d

#include "toolpath/fouraxis/research/Path4dPlanSettings.h"

namespace Path4d {

CoarsePath4d::PlannerParameters CoarsePlanSettings(const PlannerParameters& p)
{
    CoarsePath4d::PlannerParameters c;
    c.FinishingTool = p.FinishingTool;
    c.RoughingTool = p.RoughingTool;
    c.LayerHeight = p.LayerHeight;
    c.AtomicSpacing = p.AtomicSpacing;
    c.DirectionStepDegrees = p.DirectionStepDegrees;
    c.ToolTipRadius = p.ToolTipRadius;
    c.ToolShankRadius = p.ToolShankRadius;
    c.RoughingToolRadius = p.RoughingToolRadius;
    c.MinimumToolLength = p.MinimumToolLength;
    c.ToolLength = p.ToolLength;
    c.RetractDistance = p.RetractDistance;
    c.GeometryTolerance = p.GeometryTolerance;
    c.FeedRate = p.FeedRate;
    c.PlungeFeedRate = 0.0f;
    c.RoughingEnabled = p.RoughingEnabled;
    c.RoughingStrategy = p.RoughingStrategy;
    c.CylinderStockRadius = p.CylinderStockRadius;
    c.RoughingFinishAllowance = p.RoughingFinishAllowance;
    c.RoughingEndTurnExtension = 0.0f;
    c.RoughingStepover = p.RoughingStepover;
    c.AxialRoughingSingleLayer = false;
    c.RoughingSegmentSpacing = p.RoughingSegmentSpacing;
    c.RoughingSafeClearance = p.RoughingSafeClearance;
    c.SkipUnorientableLoops = p.SkipUnorientableLoops;
    // The research plan's rotary roughing ends on the allowance loop: the
    // innermost contour is the finishing tool's own loop, where a larger
    // roughing tool does not fit, and only the rest planner cuts it.
    c.MiddleToolInnermostContour = false;
    c.OrientationCandidateCount = p.OrientationCandidateCount;
    c.DirectionSmoothingIterations = p.DirectionSmoothingIterations;
    c.SliceDirection = p.SliceDirection;
    c.OptimizeOrientation = p.OptimizeOrientation;
    c.ConnectionStrategy = p.ConnectionStrategy;
    return c;
}

} // namespace Path4d

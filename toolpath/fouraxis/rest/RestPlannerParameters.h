#pragma once
// The settings record of the four-axis rest (middle-tool) planner: the
// roughing planner's fields in the same order and meaning, less the two that
// only axial roughing reads (the end-turn extension, the single-layer mode).

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

namespace Path4d {

using CoarsePath4d::LayerConnectionStrategy;
using CoarsePath4d::RoughingStrategyKind;

struct PlannerParameters
{
    ToolGeometry FinishingTool;
    ToolGeometry RoughingTool;
    float LayerHeight = 0.2f;
    float AtomicSpacing = 0.2f; // contact exclusion, transition pose count
    float DirectionStepDegrees = 5.0f;
    float ToolTipRadius = 0.0f;
    float ToolShankRadius = 0.0f;
    float RoughingToolRadius = 0.0f;
    float MinimumToolLength = 0.001f;
    float ToolLength = 0.0f;
    float RetractDistance = 35.0f; // transfers, roughing mode only
    float GeometryTolerance = 0.0001f;
    float FeedRate = 800.0f;
    bool RoughingEnabled = true;
    RoughingStrategyKind RoughingStrategy = RoughingStrategyKind::Rotary;
    float CylinderStockRadius = 0.0f;
    float RoughingFinishAllowance = 0.0f;
    float RoughingStepover = 0.0f;
    float RoughingSegmentSpacing = 0.2f; // point spacing of offset loops
    float RoughingSafeClearance = 1.0f;
    bool SkipUnorientableLoops = false;
    bool MiddleToolInnermostContour = true;
    // Research plan, rotary roughing: a join lifts out of the previous
    // slice against the atoms near its last pose only, not the whole slice.
    bool RoughingTransferLocalObstacles = false;
    std::int32_t OrientationCandidateCount = 2000;
    std::int32_t DirectionSmoothingIterations = 50;
    glm::vec3 SliceDirection{0.0f, 0.0f, 1.0f};
    bool OptimizeOrientation = false;
    LayerConnectionStrategy ConnectionStrategy = LayerConnectionStrategy::Path4dClosedContours;
};

} // namespace Path4d

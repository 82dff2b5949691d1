#pragma once
// The settings record of the four-axis roughing planner. The planner checks
// and raises it once on construction (CoarsePlanner.h). Lengths in mm in the
// model or planning frame, angles in degrees where the name says so.

#include "geometry/ToolGeometry.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace CoarsePath4d {

enum class RoughingStrategyKind : std::int32_t {
    Axial = 0, // radius layers of Z x A cells
    Rotary = 1 // closed offset loops per slice (as any value but Axial)
};

enum class LayerConnectionStrategy : std::int32_t {
    Figure9EndpointTsp = 0,
    Path4dClosedContours = 1
};

struct RoughingPlannerParameters
{
    ToolGeometry FinishingTool;
    ToolGeometry RoughingTool;
    float LayerHeight = 0.0f;          // spacing of the planning slices
    float AtomicSpacing = 0.2f;        // length of the finishing contour pieces
    float DirectionStepDegrees = 5.0f; // reported only: the table is fixed at 5
    float ToolTipRadius = 0.2f;        // finishing tool, collision tests and offsets
    float ToolShankRadius = 0.2f;
    float RoughingToolRadius = 0.0f;
    float MinimumToolLength = 0.001f; // lower bound of ToolLength only
    float ToolLength = 0.0f;          // tool axis length in collision tests
    float RetractDistance = 35.0f;    // base lift of transfers and retracts
    // Slicing tolerance and the amount taken off tool radii in collision
    // tests; never negative, or every clearance shrinks into the part.
    float GeometryTolerance = 0.0001f;
    float FeedRate = 0.0f;
    // The roughing tool's plunge feed for the moves from a transfer into
    // stock; not positive: the tool record has none and FeedRate applies.
    float PlungeFeedRate = 0.0f;
    bool RoughingEnabled = true;
    RoughingStrategyKind RoughingStrategy = RoughingStrategyKind::Axial;
    float CylinderStockRadius = 0.0f; // 0: derived from the model
    float RoughingFinishAllowance = 0.0f;
    // Extends the axial components' end turns when positive; finite, >= 0.
    float RoughingEndTurnExtension = 0.0f;
    float RoughingStepover = 0.0f;
    bool AxialRoughingSingleLayer = false;
    float RoughingSegmentSpacing = 0.75f; // point spacing of roughing paths
    float RoughingSafeClearance = 1.0f;   // used when components are joined
    bool SkipUnorientableLoops = false;
    bool MiddleToolInnermostContour = false;
    std::int32_t OrientationCandidateCount = 2000;
    std::int32_t DirectionSmoothingIterations = 50;
    glm::vec3 SliceDirection{1.0f, 0.0f, 0.0f}; // the rotary axis, model frame
    bool OptimizeOrientation = false;
    LayerConnectionStrategy ConnectionStrategy = LayerConnectionStrategy::Path4dClosedContours;
};

} // namespace CoarsePath4d

#pragma once
// All tool poses of one slice around its slice loop. Roughing mode cuts the
// cylinder stock circle and outward offsets of the loop from the outside in,
// each closed loop oriented collision-free and joined by planned transfers.
// Middle mode cuts only the offset stretches in the slice's occluded region,
// joined without transfers. Either may end with the loop itself.

#include "geometry/clipper2/Clipper2Core.h"
#include "toolpath/fouraxis/roughing/LoopPlannerVariant.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace Path4d {

enum class SliceLoopMode { Roughing, Middle };

// What the slice loop planner reads of either planner's settings.
struct SliceLoopParameters
{
    LoopToolParameters Tool;
    float RoughingFinishAllowance = 0.0f;
    float RoughingStepover = 1.0f;
    float RoughingSegmentSpacing = 0.2f;
    bool SkipUnorientableLoops = false;
    bool MiddleToolInnermostContour = false;

    SliceLoopParameters() = default;
    SliceLoopParameters(const CoarsePath4d::RoughingPlannerParameters&
                            p) // NOLINT: either planner's record converts
        : Tool(p), RoughingFinishAllowance(p.RoughingFinishAllowance),
          RoughingStepover(p.RoughingStepover), RoughingSegmentSpacing(p.RoughingSegmentSpacing),
          SkipUnorientableLoops(p.SkipUnorientableLoops),
          MiddleToolInnermostContour(p.MiddleToolInnermostContour)
    {
    }
};

// The loop through the cutting poses' positions (repeats and a repeated
// first point dropped); the rest planner simplifies it by 0.01 mm.
Clipper2Lib::PathD SliceLoopFromPoses(const std::vector<ToolPose>& poses,
                                      PlannerVariant variant = PlannerVariant::Rest);

// The largest distance from 360 points of the stock circle to the loop.
double RadialGap(const Clipper2Lib::PathD& sliceLoop, float stockRadius);

// Offset distances, outermost first: gap - stepover, then a stepover less
// each time while above half a stepover plus the allowance; the allowance
// itself last unless the innermost contour replaces it.
std::vector<float> OffsetDistances(double gap, const SliceLoopParameters& parameters);

// The slice path (OffsetLevel 0 for the stock loop, d for the d-th offset
// distance, one more for the innermost contour); empty for a loop of fewer
// than 3 points, no occluded region in middle mode, or a skipped stock loop.
// Throws std::runtime_error "Cylinder stock loop has no collision-free
// orientation in slice <n>", "Roughing loop has no collision-free closed
// orientation in slice <n>", "Middle-tool innermost contour has no closed
// orientation in slice <n>", and those of ConnectLoop. The roughing
// planner's variant always works in roughing mode.
std::vector<ToolPose> FindClosedOrientations(const RoughingLayer& layer,
                                             const std::vector<ToolPose>& inputPoses,
                                             const std::vector<const AtomicSegment*>& allSegments,
                                             const SliceLoopParameters& parameters,
                                             const SegmentBvh* globalTree, float transferRadius,
                                             float topZ, float stockRadius, SliceLoopMode mode,
                                             PlannerVariant variant = PlannerVariant::Rest);

} // namespace Path4d

#pragma once
// Moves between tool poses of a slice: the interpolated poses the machine
// passes through, sampled contact tests of a move, a retract that backs a
// pose off near the radial direction, and collision-free transfers (lift,
// traverse, approach, or a swing around the axis at a safe radius).

#include "toolpath/fouraxis/roughing/LoopPlannerVariant.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <cstdint>
#include <vector>

namespace Path4d {

struct TransferPlan
{
    bool Succeeded = false;
    std::vector<ToolPose> Poses; // strictly between start and target
    std::int32_t RetractCount = 0;
    float Length = 0.0f; // of the tool positions, start to target
};

struct RadialRetract
{
    ToolPose Reoriented; // turned in place
    ToolPose Lifted;     // then moved out along the new direction
    bool Succeeded = false;
};

// The lifts a transfer tries: RetractDistance, then steps of
// max(RetractDistance / 4, 5) up to three times RetractDistance.
std::vector<float> TransferLifts(const LoopToolParameters& parameters);

// Appends the poses from a towards b (b's slice, level and kind, the given
// motion), one per max(1, AtomicSpacing) of travel and per 5 degrees of
// turn, b itself only when includeEnd. The roughing planner keeps an
// unchanged unwrapped angle exact.
void AppendTransitionPoses(std::vector<ToolPose>& poses, const ToolPose& a, const ToolPose& b,
                           PoseMotion motion, const LoopToolParameters& parameters, bool includeEnd,
                           PlannerVariant variant = PlannerVariant::Rest);

// Samples a move tests at: one per step of travel and per 2.5 degrees of
// turn, at least 2 (so at least one interior sample).
std::int64_t MoveSampleCount(const ToolPose& a, const ToolPose& b, float step);

// True when no interior sample of the move touches an obstacle; the end
// poses are not tested.
bool PoseMoveClear(const ToolPose& a, const ToolPose& b,
                   const std::vector<const AtomicSegment*>& obstacles,
                   const LoopToolParameters& parameters, float step,
                   PlannerVariant variant = PlannerVariant::Rest);

// PoseMoveClear against the tree's pieces near the move.
bool MoveClearInBvh(const ToolPose& a, const ToolPose& b, const SegmentBvh& tree,
                    const LoopToolParameters& parameters);

// Turns the pose to the first clear direction of the radial one, then
// +5, -5, +10, ... degrees, and lifts it by lift along that direction.
RadialRetract RetractNearRadial(float lift, const SegmentBvh& tree,
                                const LoopToolParameters& parameters, const ToolPose& pose);

// A collision-free transfer from start to target, or Succeeded false. A
// negative radius takes the largest surface radius of allSegments as the
// swing's base; tree may be null (then allSegments are tested directly).
TransferPlan PlanLiftedTransfer(const ToolPose& start, const ToolPose& target,
                                const std::vector<const AtomicSegment*>& nearStart,
                                const std::vector<const AtomicSegment*>& nearTarget,
                                const std::vector<const AtomicSegment*>& allSegments, float radius,
                                const LoopToolParameters& parameters, const SegmentBvh* tree,
                                PlannerVariant variant = PlannerVariant::Rest);

} // namespace Path4d

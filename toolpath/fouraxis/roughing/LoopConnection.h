#pragma once
// Appends the oriented loops of one slice to that slice's path: in roughing
// mode behind a collision-free transfer (lifted, swung, or turned around
// beyond the end of the workpiece), in middle mode with the loop's first
// pose as the only link.

#include "toolpath/fouraxis/roughing/LoopPlannerVariant.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace Path4d {

// One slice's state while its loops are connected; the pieces and trees it
// points to belong to the planning result and outlive it.
struct LoopConnectionContext
{
    bool MiddleMode = false; // the roughing planner has none
    std::vector<ToolPose> Path;
    float LastUnwrappedAngle = 0.0f; // of Path's last pose; 0 while empty
    const RoughingLayer* Layer = nullptr;
    LoopToolParameters Parameters;
    std::vector<const AtomicSegment*> LayerSegments; // this layer's, in contour order
    const std::vector<const AtomicSegment*>* AllSegments = nullptr; // every layer's
    const SegmentBvh* GlobalTree = nullptr; // over AllSegments; may be absent
    float TransferRadius = -1.0f;           // swing base; negative derives it
    float TopZ = 0.0f;                      // highest piece bound
};

// Appends the loop (as OrientClosedContour makes it); contactMode takes the
// target's obstacles as ContactObstacles. Throws std::runtime_error
// "Missing roughing collision index" when only the turn beyond the end of
// the workpiece is left and there is no tree, and "Unable to connect
// roughing loops in slice <n>" when that fails too; the path is then
// unchanged.
void ConnectLoop(LoopConnectionContext& context, std::vector<ToolPose> loop, bool contactMode,
                 PlannerVariant variant = PlannerVariant::Rest);

} // namespace Path4d

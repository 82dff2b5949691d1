#pragma once
// Whether a tool pose touches a contour piece, and which pieces a pose whose
// tip rides on its own contour is tested against.

#include "toolpath/fouraxis/roughing/LoopPlannerVariant.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace Path4d {

// True when the tool axis, from ToolPosition along ToolDirection for
// ToolLength, comes closer to the piece than the larger tool radius less
// the geometry tolerance (never below 0: a radius of 0 touches nothing).
bool PoseHitsSegment(const AtomicSegment& segment, const ToolPose& pose,
                     const LoopToolParameters& parameters);

// Every piece of the layer except those of the pose's own contour within
// max(tip radius * sqrt 2, 1.1 * AtomicSpacing) of arc length of the piece
// whose tool centre is nearest to the pose: the contour it rides on is no
// obstacle right where it cuts.
std::vector<const AtomicSegment*> ContactObstacles(const RoughingLayer& layer, const ToolPose& pose,
                                                   const LoopToolParameters& parameters);

} // namespace Path4d

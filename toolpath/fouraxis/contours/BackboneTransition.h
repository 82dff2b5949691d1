#pragma once
// Whether the finishing cutter may move straight from one backbone pose to
// the next: in fast mode by distance and turn alone, otherwise sampled
// against the material near the layer and the workpiece mesh.

#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/CollisionAccessibility.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/TaperedCollisionProfile.h"

#include "geometry/ToolGeometry.h"

#include <cstdint>

namespace FourAxisContours {

class FinishPlanner;

// The pose at s (0 at a, 1 at b) of the move from a to b. With motion 0 the
// ends are a's and b's tool points, and a tapered ball of variant 1 keeps
// its ball centre on the line between the two ends' centres.
void InterpolatePose(FourAxisContours::MdsPose& out, const FourAxisContours::MdsPose& a,
                     const FourAxisContours::MdsPose& b, std::int32_t motion,
                     const ToolGeometry& cuttingTool, float s);

// True when the move from a to b is clear. profile and counters may be null.
bool TransitionClear(const FourAxisContours::MdsPose& a, const FourAxisContours::MdsPose& b,
                     const FourAxisContours::AtomTree& tree, const FinishPlanner& planner,
                     const TaperedCollisionProfile* profile, CollisionTreeCounters* counters);

} // namespace FourAxisContours

#pragma once
// Appends the layers' finishing circuits behind the roughing poses, each
// reached by a lifted transfer from the last pose, walked backwards when
// only its end can be reached.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"

#include <cstddef>
#include <vector>

namespace CoarsePath4d {

// What the plan driver shares with the join; all of it outlives the call.
struct CircuitJoinInputs
{
    const std::vector<const AtomicSegment*>* AllSegments = nullptr;
    const Path4d::SegmentBvh* Tree = nullptr;
    float LargestAtomRadius = 0.0f;
};

// circuits holds one list per entry of result.Layers (empty: the layer has
// none); layerPosition is the position in Layers of the last pose of
// result.Poses and follows the appended circuits. parameters are the
// planner's (the finishing tool). Throws std::runtime_error "Unable to
// generate a collision-free transfer between slice <a> and slice <b>";
// Poses then holds the circuits appended before.
void AppendFinishingCircuits(RoughingPlanningResult& result,
                             const RoughingPlannerParameters& parameters,
                             const std::vector<std::vector<ToolPose>>& circuits,
                             const CircuitJoinInputs& inputs, std::size_t& layerPosition);

// The circuit read from its end: each pose keeps the motion of the move
// that led into it in the forward walk, the first becomes a Transfer, and
// the unwrapped angles restart from the first pose's angle.
std::vector<ToolPose> ReversedCircuit(const std::vector<ToolPose>& circuit);

} // namespace CoarsePath4d

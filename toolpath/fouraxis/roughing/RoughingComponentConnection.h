#pragma once
// Appends the roughing strategy's components to the plan's poses one by one:
// each continues the program's angle, and is reached by an arc transfer on a
// safe circle (axial strategy) or a lifted transfer (rotary strategy).

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"
#include "toolpath/fouraxis/roughing/SegmentBvh.h"

#include <cstdint>
#include <vector>

namespace CoarsePath4d {

// The plan driver's state while it assembles; everything pointed to is the
// driver's and outlives the assembly.
struct RoughingAssembly
{
    RoughingPlanningResult* Result = nullptr;             // Layers read, Poses appended
    const RoughingPlannerParameters* Planner = nullptr;   // strategy, innermost flag
    const RoughingPlannerParameters* Transfers = nullptr; // safe clearance, transfer tool
    float StockRadius = 0.0f;
    std::uint64_t LayerPosition = 0; // of the last appended pose's slice
    // Rotary strategy only.
    std::vector<std::vector<const AtomicSegment*>> LayerSegments; // per position in Layers
    const std::vector<const AtomicSegment*>* AllSegments = nullptr;
    const Path4d::SegmentBvh* Tree = nullptr;
    float LargestAtomRadius = -1.0f;
    // Rotary joins lift out of the previous slice against the pieces near
    // the last pose only (else against the whole slice).
    bool LocalRetractObstacles = false;
    // Axial joins: the safe circle lies the clearance outside the stock
    // alone (else outside the stock and both ends), and the way back in
    // arrives as a Transfer (else as a plunging cut).
    bool SafeCircleOnStock = false;
    bool ApproachAsTransfer = false;
};

// The position of the first layer with that slice index; throws
// std::runtime_error "Unknown roughing slice index <n>".
std::size_t FindLayerPosition(const std::vector<RoughingLayer>& layers, std::int32_t slice);

// Appends the component behind its transfer (none for the first). Throws
// "Unknown roughing slice index <n>" (for the first pose before anything is
// appended, for the last one after) and, rotary, "Unable to connect
// roughing path components" with Poses as they were.
void ConnectRoughingComponent(RoughingAssembly& assembly, std::vector<ToolPose> component);

} // namespace CoarsePath4d

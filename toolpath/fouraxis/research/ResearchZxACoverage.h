#pragma once
// The research plan's axial roughing: the cylinder stock is cut down to the
// part in concentric radius layers, the tool always pointing at the rotary
// axis. Each radius layer is a grid of the plan's layers (rows, heights
// along the axis) by A samples (columns); a cell is free when the tool
// standing on it stays outside the part's envelope plus the allowance. Free
// cells are walked column by column, sweeping along Z, into coverage
// components whose unwrapped A never decreases.

#include "toolpath/fouraxis/rest/RestPlanningResult.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"

#include <cstdint>
#include <vector>

namespace FourAxisResearch {

// The part's largest radius per envelope layer and A sample, envelope layer
// major: the ray from the axis at j x 2 pi / samples against every atom.
std::vector<float> ZxASurfaceField(const std::vector<Path4d::RoughingLayer>& envelope,
                                   std::int32_t samples);

// max(3, ceil(2 pi stockRadius / (0.5 toolRadius))).
std::int32_t ZxAAngleSamples(float stockRadius, float toolRadius);

// Appends the cutting poses from `from` (excluded) to `to` (included), at
// most 0.999 spacing and 5 degrees of A apart.
void AppendLinkPoses(std::vector<Path4d::ToolPose>& component, const Path4d::ToolPose& from,
                     const Path4d::ToolPose& to, float spacing);

// Drops the inner poses of straight runs at one A angle on one radius layer.
void MergeCollinearCoveragePoses(std::vector<Path4d::ToolPose>& component);

// The coverage components in creation order; the statistics and times go
// into result. result.Layers and envelope ascend in height; roughing
// carries the roughing tool's radius. Throws std::length_error "Radial
// roughing grid exceeds the supported cell count" before allocating a grid
// or field of more than 2^26 cells.
std::vector<std::vector<Path4d::ToolPose>>
PlanZxACoverage(Path4d::RoughingPlanningResult& result,
                const CoarsePath4d::RoughingPlannerParameters& roughing,
                const std::vector<Path4d::RoughingLayer>& envelope);

} // namespace FourAxisResearch

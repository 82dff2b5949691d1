#pragma once
// The check of one middle-tool pose against its slice, its repair by turning
// the tool, and its entry in the selection's counters and records.

#include "toolpath/fouraxis/rest/SliceBoundary.h"
#include "toolpath/fouraxis/rest/ThreeSliceSelection.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Path4d {

// Check flags: 0 not checked, 1 safe, 3 unsafe, 5 repaired.
constexpr std::uint8_t CheckChecked = 1;
constexpr std::uint8_t CheckUnsafe = 2;
constexpr std::uint8_t CheckRepaired = 4;

struct PoseCheckContext
{
    const std::unordered_map<std::int32_t, std::size_t>* SlicePositions = nullptr;
    const std::vector<SliceBoundary>* Boundaries = nullptr;
    float ToolRadius = 0.0f;
    float ToolLength = 0.0f;

    // The boundary of a selected slice; null for any other slice.
    const SliceBoundary* BoundaryOf(std::int32_t slice) const;
};

// Cutting poses of selected slices only. An unsafe pose of level 1 or more
// takes the first safe direction of -0.5, +0.5, -1, +1, ... -180, +180
// degrees from its own (z 0, both angles set); level 0 is never changed.
std::uint8_t CheckPose(const PoseCheckContext& context, ToolPose& pose, int level);

// Counts a checked pose and records it when it stayed unsafe.
void RecordPoseCheck(ThreeSliceSelection& selection, const ToolPose& pose, int level,
                     std::uint64_t index, std::uint8_t flags);

} // namespace Path4d

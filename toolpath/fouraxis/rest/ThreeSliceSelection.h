#pragma once
// The middle tool's slice data as the rest intersections read them: the
// planning result cut down to the slices that have both a layer and a
// finishing path, the offset-loop poses of those slices with their checked
// tool directions, and what the checks left unsafe.

#include "toolpath/fouraxis/rest/RestPlanningResult.h"
#include "toolpath/fouraxis/rest/SliceBoundary.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Path4d {

// A checked pose still unsafe after validation.
struct OffsetSafetyRecord
{
    // Position in RotaryOffsets (level 1 and more) or Result.Poses (level 0).
    std::uint64_t Index = 0;
    std::int32_t Layer = 0;
    std::int32_t OffsetLevel = 0; // the pose's level, not its loop number
    glm::vec3 ToolPosition{0.0f};
    glm::vec3 ToolDirection{0.0f};  // as checked
    float MinimumClearance = 0.0f;  // never measured: always 0
    bool CenterInsideSlice = false; // never measured: always false
    bool EndpointConnection = false;
};

// A bridge sample for which no direction between the gap's two ends is safe.
struct BridgeSafetyRecord
{
    // Position, in the finishing poses before bridging, of the cut before
    // the gap.
    std::uint64_t GapIndex = 0;
    std::int32_t Layer = 0;
    std::int32_t SampleIndex = 0; // 1 .. SampleCount - 1
    std::int32_t SampleCount = 0;
    glm::vec3 ToolPosition{0.0f};
    glm::vec3 GapStart{0.0f};
    glm::vec3 GapEnd{0.0f};
    glm::vec3 GapStartDirection{0.0f};
    glm::vec3 GapEndDirection{0.0f};
    SliceEdge GapStartHit; // the edge met along GapStartDirection; zeros if none
    SliceEdge GapEndHit;
};

struct ThreeSliceSelection
{
    RoughingPlanningResult Result; // restricted to the selected slices
    // The offset-loop poses of the selected slices, in input order, with
    // projected and validated tool directions.
    std::vector<ToolPose> RotaryOffsets;
    bool OffsetsOnly = false;
    std::vector<std::int32_t> SliceLayers; // the position here is the slice position
    // Per slice position: finishing cuts with their tool position strictly
    // inside the slice region (only counted when OffsetsOnly is false), and
    // those of them with EndpointConnection set.
    std::vector<std::uint64_t> CenterInsideCounts;
    std::vector<std::uint64_t> CenterInsideConnectionCounts;
    std::vector<OffsetSafetyRecord> OffsetSafety; // in check order
    std::uint64_t CheckedPoseCount = 0;
    std::uint64_t CheckedBasePoseCount = 0;
    std::uint64_t UnsafeBasePoseCount = 0;
    std::uint64_t CheckedOffsetPoseCount = 0;
    std::uint64_t UnsafeOffsetPoseCount = 0;
    std::uint64_t RepairedPoseCount = 0;
    std::vector<BridgeSafetyRecord> BridgeSafety; // in bridging order
    std::uint64_t BridgedGapCount = 0;
    std::uint64_t BridgePoseCount = 0;
};

} // namespace Path4d

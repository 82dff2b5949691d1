#pragma once
// Stage 4 of the middle tool's planning: the rest intersection segments
// labelled with the pass, spatial region, exit branch and machining region
// the stage-4 connector orders and links. Nothing is dropped, merged or
// reordered.

#include "toolpath/fouraxis/rest/MiddleIntersection.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Path4d {

struct Stage4RegionSettings
{
    // Largest angle between the mean directions of two neighbouring passes
    // that still joins them, degrees, 1 to 180.
    double LocalOrientationTolerance = 15.0;
    // Largest turn between clusters and from a region's running mean
    // direction, degrees, at least the tolerance and at most 180.
    double MaxContinuousTurn = 30.0;
    // Within this (mm) passes and polygon groups are neighbours; also the
    // margin of every box test. Positive.
    double RegionAdjacencyDistance = 1.0;
    bool LinkAdjacentLayers = true;
};

struct Stage4RegionSegment
{
    std::int32_t SpatialRegionId = 0;
    std::int32_t ExitBranchId = 0; // the machining region's ordinal in its spatial region
    std::int32_t MachiningRegionId = 0;
    std::int32_t PassId = 0; // numbered in input order
    std::int32_t SliceLayer = 0;
    std::int32_t PolygonId = 0;
    std::int32_t OffsetLevel = 0;
    glm::dvec3 Start{0.0};
    glm::dvec3 End{0.0};
    glm::dvec3 Direction{1.0, 0.0, 0.0}; // unit tool direction of the segment
    std::uint64_t SourceSegment = 0;     // the input's SegmentId
};

struct Stage4RegionResult
{
    // One per input segment, in input order; a pass's records contiguous.
    std::vector<Stage4RegionSegment> Segments;
    std::uint64_t PassCount = 0;
    std::uint64_t SpatialRegionCount = 0;
    std::int64_t MachiningRegionCount = 0;
    std::int64_t ExitBranchCount = 0; // equals MachiningRegionCount
    std::uint64_t TurnLinkCount = 0;
};

class MiddleToolStage4Regions
{
public:
    // Throws std::invalid_argument for settings out of range, before any
    // other work ("Stage-4 local orientation tolerance must be between 1
    // and 180 degrees", "Stage-4 maximum continuous turn must be at least
    // the local orientation tolerance and at most 180 degrees", "Stage-4
    // region adjacency distance must be positive") and std::runtime_error
    // "Stage-4 region division lost stage-3 segments". Writes one timing
    // line through the four-axis report sink (standard error).
    static Stage4RegionResult Build(std::vector<MiddleIntersectionSegment> segments,
                                    const Stage4RegionSettings& settings);

    // The same from an intersections file to a regions file. Throws
    // std::runtime_error "Cannot read middle intersections", "Invalid middle
    // intersections header", "Cannot write the stage-4 regions CSV",
    // "Writing middle regions failed"; a field that is not a whole number of
    // its type throws std::invalid_argument, one out of range (a negative
    // segment id included) std::out_of_range, both naming the line and
    // column. The settings are checked once the whole file is read; the
    // regions file is replaced whole or not at all.
    static Stage4RegionResult Build(const std::filesystem::path& intersectionsPath,
                                    const std::filesystem::path& regionsPath,
                                    const Stage4RegionSettings& settings);
};

} // namespace Path4d

#pragma once
// The steps of the stage-4 region builder, in the order Build runs them.

#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"
#include "toolpath/fouraxis/rest/Stage4RegionRecords.h"

#include <cstdint>
#include <vector>

namespace Path4d {

struct PolygonGroup
{
    std::int32_t GroupIndex = 0;
    std::int32_t SliceLayer = 0;
    std::int32_t PolygonId = 0;
    std::int32_t SpatialRegionId = -1;
    glm::dvec3 BoundsMin{0.0};
    glm::dvec3 BoundsMax{0.0};
    std::vector<std::uint64_t> Passes; // ascending
};

// Releases the input's storage.
std::vector<RegionSegment> PrepareRegionSegments(std::vector<MiddleIntersectionSegment> input);

// Runs of consecutive segments of one slice, polygon and level whose ends
// meet within 1e-4 mm, with length, bounds, mean direction and, from 9
// segments, the segment hierarchy.
std::vector<RegionPass> GroupRegionPasses(const std::vector<RegionSegment>& segments);

std::vector<PolygonGroup> GroupPassesByPolygon(const std::vector<RegionPass>& passes);

// Matches polygon groups one to one between consecutive layers and numbers
// the spatial regions; returns their count.
std::uint64_t MatchSpatialRegions(std::vector<PolygonGroup>& groups,
                                  std::vector<RegionPass>& passes,
                                  const Stage4RegionSettings& settings);

// Links neighbouring passes of one spatial region whose directions agree,
// and the mutually best turn links between clusters of adjacent layers;
// returns the adjacency lists (ascending) and counts the turn links.
std::vector<std::vector<std::uint64_t>> LinkRegionPasses(const std::vector<RegionPass>& passes,
                                                         const Stage4RegionSettings& settings,
                                                         std::uint64_t& turnLinks);

// Grows machining regions from the longest free pass along the links; returns
// their count.
std::int64_t GrowMachiningRegions(std::vector<RegionPass>& passes,
                                  const std::vector<std::vector<std::uint64_t>>& adjacency,
                                  const Stage4RegionSettings& settings);

} // namespace Path4d

/*
 * Fixed texts for the exceptions of the stage-4 builder: Stage4Regions.cpp throws the three
 * settings messages as std::invalid_argument and LostSegments as std::runtime_error. Being
 * constexpr, the pointers have internal linkage, so several sources can include this header
 * without clashing.
 */
#pragma once
// The stage-4 region builder's messages, in one place.

namespace Path4d::Stage4RegionMessages {

constexpr const char* LocalOrientationTolerance =
    "Stage-4 local orientation tolerance must be between 1 and 180 degrees";
constexpr const char* MaxContinuousTurn = "Stage-4 maximum continuous turn must be at least the "
                                          "local orientation tolerance and at most 180 degrees";
constexpr const char* RegionAdjacencyDistance =
    "Stage-4 region adjacency distance must be positive";
constexpr const char* LostSegments = "Stage-4 region division lost stage-3 segments";
constexpr const char* CannotWriteRegions = "Cannot write the stage-4 regions CSV";

} // namespace Path4d::Stage4RegionMessages

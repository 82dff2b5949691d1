#pragma once
// MDS segments of a layer: runs of consecutive contour pieces whose chosen
// direction intervals chain into each other, taken longest first, so that
// one segment is machined without turning the tool off its reachable
// directions.

#include "toolpath/fouraxis/contours/MdsSegment.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace CoarsePath4d {

// The contour stages' record: here its atoms are the layer's pieces and
// its layer the slice; the proof flags stay false.

struct MdsSegmentList
{
    std::vector<FourAxisContours::MdsSegment> Segments;
    std::uint64_t Unmachinable = 0; // pieces no direction reaches or no run takes
};

// Walks from piece start by step (+1 or -1) around the contour while the
// next piece is free, not visited and shares directions with the current
// set, taking the interval that shares most (then the larger, then the
// earlier). Nothing for a contour of fewer than 2 pieces.
std::vector<std::pair<std::int32_t, FourAxisContours::DirectionArc>>
GrowSegmentRun(const std::vector<AtomicSegment>& contour, std::int32_t start,
               const FourAxisContours::DirectionArc& interval, int step,
               const std::set<std::int32_t>& visited);

// Sets Used on every piece it takes or gives up.
MdsSegmentList BuildMdsSegments(RoughingLayer& layer);

} // namespace CoarsePath4d

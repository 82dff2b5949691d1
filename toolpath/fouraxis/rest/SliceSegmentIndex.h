#pragma once
// A box tree over the cutting moves of one slice's finishing path, and the
// nearest such move to a point in planning x and y: where an offset pose
// takes its tool direction from. The index refers to the finishing list it
// was built over, which must outlive it unchanged.

#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <cstdint>
#include <vector>

namespace Path4d {

struct SliceCuttingSegment
{
    std::uint64_t Index = 0; // the move runs from pose Index to Index + 1
    float MinX = 0.0f, MinY = 0.0f, MaxX = 0.0f, MaxY = 0.0f;
};

struct SliceSegmentNode
{
    float MinX, MinY, MaxX, MaxY; // start empty: +max, +max, -max, -max
    std::uint64_t First = 0;      // range of the order array
    std::uint64_t End = 0;
    std::int32_t Left = -1; // both -1 in a leaf
    std::int32_t Right = -1;
};

struct SliceSegmentIndex
{
    // One entry per pair of consecutive cuts on one slice, in list order.
    std::vector<SliceCuttingSegment> Segments;
    std::vector<std::uint64_t> Order;    // entry numbers, arranged by the build
    std::vector<SliceSegmentNode> Nodes; // node 0 is the root; none without segments
    const std::vector<ToolPose>* Poses = nullptr;
};

// Median splits on the taller or wider side of a node's box, leaves of at
// most 12 moves.
SliceSegmentIndex BuildSliceSegmentIndex(const std::vector<ToolPose>& finishing);

struct NearestFinishingSegmentResult
{
    bool Found = false;
    std::uint64_t Segment = 0; // from pose Segment to Segment + 1
    float T = 0.0f;            // along the move, in [0, 1]
    float SquaredDistance = 0.0f;
};

// The nearest cutting move, equal distances to the one that starts at the
// lower pose, whatever the tree's shape. Nothing found without nodes.
NearestFinishingSegmentResult NearestFinishingSegment(const SliceSegmentIndex& index, float x,
                                                      float y);

} // namespace Path4d

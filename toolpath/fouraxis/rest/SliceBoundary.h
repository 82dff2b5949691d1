#pragma once
// A slice's cross-section as 2D edges in planning x and y, and the two tests
// the middle tool's slice selection makes against it: whether a point lies
// inside (even-odd over all contours, the outline itself outside) and
// whether the tool, modelled as a capsule in the slice plane, stays clear.
// All arithmetic is in float; the tests keep no state.

#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <vector>

namespace Path4d {

struct SliceEdge
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

struct SliceBoundary
{
    // One list per non-empty contour of the layer, in contour order.
    std::vector<std::vector<SliceEdge>> Contours;
    // Every edge of every contour, in the same order.
    std::vector<SliceEdge> Edges;

    SliceBoundary() = default;
    // One edge per piece: (Start.x, Start.y) to (End.x, End.y).
    explicit SliceBoundary(const RoughingLayer& layer);
};

// True when (x, y) lies strictly inside under the even-odd rule; within
// 1e-6 of an edge counts as outside.
bool PointInSliceRegion(const std::vector<std::vector<SliceEdge>>& contours, float x, float y);

// The tool from its tip point (x, y) along (dx, dy), toolLength long and
// toolRadius wide. Edges within sqrt(2) radii of the tip are the surface in
// cut and never block; any other edge closer to the axis than the radius
// less 0.002 does, and the first such edge is copied to `blockingEdge` when
// given. A tip, axis middle or axis end inside the region, or a direction
// of squared length at most 1e-12, is not clear either.
bool ToolAxisClearOfSlice(const SliceBoundary& boundary, SliceEdge* blockingEdge, float x, float y,
                          float dx, float dy, float toolRadius, float toolLength);

} // namespace Path4d

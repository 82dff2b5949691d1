#pragma once
// What both planners' middle-offset entries gather from a result's slices
// before planning any of them: every contour piece, and from the pieces the
// stock radius and the top of the part.

#include "toolpath/fouraxis/roughing/AtomicSegment.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <vector>

namespace Path4d {

struct MiddleOffsetInputs
{
    // Every piece of every layer, in layer, contour and piece order.
    std::vector<const AtomicSegment*> AllSegments;
    // The largest distance of a piece's surface point from the axis.
    float StockRadius = 0.0f;
    // The largest planning Z of any piece's bounds.
    float TopZ = 0.0f;
};

// Points into `layers`, which must outlive the record unchanged. Without
// pieces both figures are 0.
MiddleOffsetInputs GatherMiddleOffsetInputs(const std::vector<RoughingLayer>& layers);

} // namespace Path4d

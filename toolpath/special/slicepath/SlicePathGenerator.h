#pragma once
// The slice-path generator: cutter-centre polylines that follow a model
// layer by layer. Its work lives in the files beside this one; the members
// are thin calls.

#include "toolpath/slicing/SlicingTypes.h"

#include <vector>

class SlicePathGenerator
{
public:
    // Each outer-flagged contour grown by `radius` on its own (holes left
    // out, nothing merged), flags copied, at the height of the first input
    // point. An empty list, or a first contour without points, gives none.
    std::vector<struct Contour> unionSliceContours(const std::vector<struct Contour>& contours,
                                                   float radius) const;
};

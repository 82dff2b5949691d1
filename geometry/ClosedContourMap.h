#pragma once
// Pocket passes of a region with holes, linked into chains: the two closed
// contour maps. Both take the input rings oriented by their flags (exactly
// one outer ring), and both append the first rings of a run to
// `firstClines`, the first-contour cache of their caller.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The first pass at offset_first (offset when 0), every later one `offset`
// inside the one before; a shorter step from the pass on where the rings
// vanish or split, and a stop when passes make no progress. Keys are chain numbers (outer chains
// first, then hole chains cut from their outermost ring inward); every ring in closed form, in
// cutting order.
ContourMap closedContourMap(RingList& firstClines, const RingList& contours,
                            const std::vector<EdgeFlag>& edgeFlags, int maxcount, double offset,
                            double offset_first, double sencond_radio);

// Step control by area change. Key 0: every outer ring, key 1: every hole
// ring, each in chain order and closed form.
ContourMap closedContourMapByRole(RingList& firstClines, const RingList& contours,
                                  const std::vector<EdgeFlag>& edgeFlags, int maxcount,
                                  double offset, double offset_first, double sencond_radio);

} // namespace Utility::contour

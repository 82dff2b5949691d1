#pragma once
// Stroke outlines of lines, the self-union of one ring and the single offset.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The outline of a band |width| wide round the line, with round joins and
// caps, on a grid of 0.01: every ring positive, in closed form. Nothing for
// fewer than 2 points.
RingList strokeOutline(const Ring& line, double width);

// The NonZero union of one ring with itself: its pieces of |area| > 0.0001,
// in closed form. Nothing for fewer than 2 points.
RingList selfUnion(const Ring& ring);

// The ring offset once by `offset`; of several result rings the largest, in
// open form.
Ring singleOffset(const Ring& ring, double offset);

} // namespace Utility::contour

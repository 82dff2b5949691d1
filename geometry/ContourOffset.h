#pragma once
// Layered offsets of rings and lines: level k is the offset of level k - 1.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The rings, each oriented by its flag, offset `levels` times by `offset`;
// every level's rings in open form, level by level. Prints the flag error
// and gives nothing when a ring has no flag.
RingList generateContour(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                         double offset);
RingList generateContour(const std::vector<ContourDef>& contours, int levels, double offset);

// One outer ring (exactly one positive flag) with its holes: the first level
// offset by `firstOffset`, each later one by `offset`, simplified; rings of
// |area| > 0.001 go on, in closed form. Prints the flag error and gives
// nothing for any other flag set.
RingList closedLevels(const RingList& rings, const std::vector<EdgeFlag>& flags, int levels,
                      double offset, double firstOffset);

// Lines widened into bands |firstOffset| wide, then grown by |offset| / 2 per
// level, simplified; rings of area > 0.00001 go on, in closed form.
RingList openLevels(const RingList& lines, int levels, double offset, double firstOffset);

} // namespace Utility::contour

#pragma once
// Nested contours offset level by level (the outer ring and its holes
// together) and linked into outer and hole chains, with fallbacks for
// levels that lose or thin out rings. Both entry points append the first
// level's rings to `firstClines`, the first-contour cache of their caller.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The first level is the one where `remainingLevels` equals `levelCount`;
// the fallback is prepared on later levels only for a fallback offset below
// -0.1.
void nestedLevelsCounted(RingList& firstClines, std::vector<Clipper2Lib::PathsD>& holeChains,
                         std::vector<Clipper2Lib::PathsD>& outerChains,
                         const Clipper2Lib::PathsD& contours, int levelCount, int remainingLevels,
                         double offset, int precision, Clipper2Lib::PathsD linkBarrier,
                         double fallbackOffset, double clineMargin);

// The first level is the first one when `firstLevel` is set; the fallback is
// prepared on every later level.
void nestedLevelsFlagged(RingList& firstClines, std::vector<Clipper2Lib::PathsD>& holeChains,
                         std::vector<Clipper2Lib::PathsD>& outerChains,
                         const Clipper2Lib::PathsD& contours, int remainingLevels, double offset,
                         bool firstLevel, int precision, Clipper2Lib::PathsD linkBarrier,
                         double fallbackOffset, double clineMargin);

} // namespace Utility::contour

#pragma once
// The pieces one layer of the cylinder path is ordered in (see
// FBVH::pathFinder), open for the tests of the ordering rules.

#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace fbvh {

// A straight piece of one pass: entered at `first`, left at `last`;
// `points` in stored order (empty for a piece of a single location).
struct LocationSegment
{
    LocationIndex first;
    LocationIndex last;
    bool reversed = false;
    std::vector<LocationIndex> points;
};

// Maximal runs of consecutive locations on one pass, each within its
// `step` of the one before; a location alone is a piece of its own.
// Direction 0: passes along the columns (one row each); else along rows.
std::vector<LocationSegment> cutIntoSegments(const std::vector<LocationIndex>& locations,
                                             int direction);

// The pieces in machining order, the first one first: per placement the
// current sweep sense is searched for nearby, then farther overlapping,
// then any pass ahead; with neither sense open the nearest piece is taken
// and the sweep restarts forward.
std::vector<LocationSegment> orderSegments(const std::vector<LocationSegment>& segments, int maxGap,
                                           int direction);

} // namespace fbvh

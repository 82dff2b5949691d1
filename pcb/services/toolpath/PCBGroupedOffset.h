#pragma once
// An offset of a region's rings that offsets apart the groups of rings
// whose offsets cannot meet. A board with many pads is one sweep of the
// whole board otherwise, and the rounded corners of every pad crowd that
// sweep: apart, each group is a small sweep and the result is the same.

#include "geometry/clipper2/Clipper2.h"

#include <functional>

namespace pcbclearance {

using OffsetOf = std::function<Clipper2Lib::PathsD(const Clipper2Lib::PathsD&, double)>;

// `offset(paths, delta)` computed group by group: rings whose offsets by
// `delta` keep apart go to separate calls; a group lying inside another
// ring is offset inside a frame standing in for that ring. Paths that do
// not fit this shape (a reversed outer ring, rings nested oddly) are
// offset together, as one call.
Clipper2Lib::PathsD offsetByGroups(const Clipper2Lib::PathsD& paths, double delta,
                                   const OffsetOf& offset);

} // namespace pcbclearance

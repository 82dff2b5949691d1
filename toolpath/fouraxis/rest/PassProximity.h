#pragma once
// How near two passes of the stage-4 region builder come: the exact minimum
// segment distance whenever it is within a cut-off, otherwise only some
// value above the cut-off, which lets almost every far pair be rejected by
// boxes alone. Passes on different slices are compared in plan.

#include "toolpath/fouraxis/rest/Stage4RegionRecords.h"

namespace Path4d {

// Median splits on the longer plan side down to leaves of at most 8
// segments; sets SegmentOrder to the segments in leaf order and fills Nodes. For passes of 9
// segments or more, after their bounds are known.
void BuildSegmentHierarchy(RegionPass& pass);

// The minimum distance between a segment of `a` and one of `b`, in x-y
// when planOnly, else in space: exact (0 when at most 1e-9) if at most
// cutOff, else some value above it (often +infinity). `b` is searched
// through its hierarchy when it has one.
double PassDistance(const RegionPass& a, const RegionPass& b, bool planOnly, double cutOff);

} // namespace Path4d

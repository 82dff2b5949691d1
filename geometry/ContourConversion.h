#pragma once
// Ring <-> Clipper2 path conversions and orientation rules shared by the
// contour operations behind ClipperHelper.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

Clipper2Lib::PathD toPathD(const Ring& ring);
Clipper2Lib::PathsD toPathsD(const RingList& rings);
// The path as a ring; `closing` repeats its first point at the end.
Ring toRing(const Clipper2Lib::PathD& path, bool closing);

// Signed area >= 0, so a ring of fewer than 3 points counts as positive.
bool isPositive(const Ring& ring);

// Positive: signed area >= 0 (so fewer than 3 points count as positive).
void makePositive(Clipper2Lib::PathD& path);
void makeNegative(Clipper2Lib::PathD& path);
// Flag 1 makes the path positive, 0 negative, any other value leaves it.
void orientByFlag(Clipper2Lib::PathD& path, EdgeFlag flag);

// Index of the path of largest absolute area (the first on ties); the
// program keeps that one where a single result ring is wanted.
size_t largestAreaIndex(const Clipper2Lib::PathsD& paths);

} // namespace Utility::contour

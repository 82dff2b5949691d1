#pragma once
// Unions, differences and intersections of ring lists, and the area and
// point-cleaning helpers that go with them. Results are closed-form rings
// unless said otherwise; booleans run at precision 4 unless said otherwise.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The union of two rings, b turned to a's orientation first; the largest
// result ring, or nothing.
RingList unionOfTwo(const Ring& a, const Ring& b);
// a made positive, b negative, united: a with b cut away; the largest
// result ring, or nothing.
RingList subtractRing(const Ring& a, const Ring& b);

// NonZero union; without `keepOrientation` every ring is made positive first.
RingList unionRings(const RingList& rings, bool keepOrientation);
// Rings before `bodyCount` made positive, the rest negative (they cut the
// bodies where they overlap them), united and simplified by 0.01.
RingList unionBodies(const RingList& rings, int bodyCount);
// As unionBodies without the simplification, at a precision that falls from
// 4 to 1 as the ring count grows past 100 000, 250 000 and 500 000; pieces
// smaller than 0.001 of the largest are dropped.
RingList unionBodiesAtCountPrecision(const RingList& rings, int bodyCount);
// Cleaned rings united, then grown and shrunk by 0.01 to close gaps, slits
// and holes narrower than 0.02; open-form rings rounded to single precision.
RingList unionClosingGaps(const RingList& rings);
// The intersection of the first two rings (each only with 3 points or more);
// open-form rings rounded to single precision. Nothing below two rings.
RingList intersectFirstTwo(const RingList& rings);
// EvenOdd difference; pieces of area above 0.01 (single precision) only.
RingList differenceOf(const RingList& subjects, const RingList& clips);

// Drops each point closer than minDist to the last kept one, and a last
// point that closer to the first; a NaN distance drops the point.
void cleanPath(Clipper2Lib::PathD& path, double minDist);
double absoluteArea(const Clipper2Lib::PathD& path);

} // namespace Utility::contour

#pragma once
// How closed contours lie to each other, coverage, segment crossings and
// ring rotation.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// 0 separate, 1 a inside b, 2 b inside a, 3 any other case (crossing,
// touching, equal). Throws std::out_of_range for an empty contour.
int positionalRelationship(const Clipper2Lib::PathD& a, const Clipper2Lib::PathD& b);

// The box of a contour's vertices; not usable for an empty contour or one
// with a coordinate that is no finite number.
struct ContourBox
{
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    bool usable = false;
};
ContourBox contourBox(const Clipper2Lib::PathD& path);

// Whether the boxes alone settle that every vertex of each contour
// classifies as outside the other: positionalRelationship then answers 0
// for the two (non-empty) contours. A caller relating one contour to many
// computes its box once.
bool boxesApart(const ContourBox& a, const ContourBox& b);

// True when nothing of b is left after taking a away (NonZero, precision 4).
bool covers(const Clipper2Lib::PathsD& a, const Clipper2Lib::PathsD& b);

// True when the segment (x1, y1)-(x2, y2) meets an edge of a contour (each
// taken as closed); `hit` becomes the first contour met.
bool segmentMeetsContour(const Clipper2Lib::PathsD& contours, double x1, double y1, double x2,
                         double y2, Clipper2Lib::PathD& hit);

// Rotates the ring to start at its vertex nearest (x, y), the first of
// equally near ones; a ring with no vertex nearer than 1e6 stays as it is.
void rotateToNearest(Clipper2Lib::PathD& ring, double x, double y);

} // namespace Utility::contour

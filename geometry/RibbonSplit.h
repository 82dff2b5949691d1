#pragma once
// Cutting a band outline into its two sides and trimming their end caps.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The vertex of a closed path where a cut towards p goes: within a window
// round the vertex nearest p, the one whose direction to p is closest to
// perpendicular to the path there. 0 for fewer than 3 vertices.
int findCutIndex(const Clipper2Lib::PathD& path, const Clipper2Lib::PointD& p);

// The largest outline cut at the vertices nearest the reference line's ends
// into the side running along the line (first) and the one running back.
RibbonSplitResult splitRibbon(const Clipper2Lib::PathD& referenceLine,
                              const Clipper2Lib::PathsD& outlines);

// The side without the points of its end caps: points beyond the ends of
// the reference line's first or last segment and within half the band
// width of its line.
Clipper2Lib::PathD trimArcsByProjection(const Clipper2Lib::PathD& side,
                                        const Clipper2Lib::PathD& referenceLine, double bandWidth);

} // namespace Utility::contour

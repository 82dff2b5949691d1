#pragma once
// Convex hull of projected rings, sideways translation of polylines and
// self-intersection removal.

#include "geometry/ClipperHelper.h"

namespace Utility::contour {

// The convex hull of all the rings' points, counter-clockwise from the
// lowest x, in open form, as the single ring of the list (one or two points
// when that is all there is); nothing for no points.
RingList convexHullOfRings(const RingList& rings);

// Each line (reversed first when it has 3 points or more and runs
// clockwise, then simplified by 0.2) moved sideways by `distance`, to its
// right with `rightSide`: end points along their segment's normal, corner
// points onto both offset lines, limited at sharp turns.
Clipper2Lib::PathsD translatePaths(const RingList& rings, double distance, bool rightSide);

// Each path replaced by the largest piece of its union with itself at
// precision 2; paths below 2 points and paths that vanish stay as they are.
Clipper2Lib::PathsD removeSelfIntersections(const Clipper2Lib::PathsD& paths);

} // namespace Utility::contour

#pragma once
// The nearest points of two closed 2D polygons, as the exhaustive walk over
// every edge pair finds them (four point-to-edge distances per pair, the
// first of equal candidates kept), but through a box tree over the second
// polygon's edges: regions closed at a fine arc tolerance carry hundreds of
// thousands of vertices, where the walk over all pairs takes minutes.

#include "geometry/clipper2/Clipper2.h"

namespace FourAxisContours {

struct ClosestPolygonPoints
{
    double squaredDistance = 0.0;
    Clipper2Lib::PointD onA{0.0, 0.0};
    Clipper2Lib::PointD onB{0.0, 0.0};
};

// The largest finite double and zero points when either polygon is empty or
// no distance is below it.
ClosestPolygonPoints ClosestPointsBetweenPolygons(const Clipper2Lib::PathD& a,
                                                  const Clipper2Lib::PathD& b);

// The exhaustive walk itself, for tests to compare against.
ClosestPolygonPoints ClosestPointsBetweenPolygonsByAllPairs(const Clipper2Lib::PathD& a,
                                                            const Clipper2Lib::PathD& b);

} // namespace FourAxisContours

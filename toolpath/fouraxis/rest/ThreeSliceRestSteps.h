#pragma once
// The rest intersections with what their file writer needs besides the
// result: every slice's kept polygons, in kept order.

#include "toolpath/fouraxis/rest/MiddleIntersection.h"
#include "toolpath/fouraxis/rest/ThreeSliceSelection.h"

#include <vector>

namespace Path4d {

struct ThreeSliceRestWork
{
    ThreeSliceRestIntersections Intersections;
    std::vector<Clipper2Lib::PathsD> KeptPolygons; // per slice position
};

ThreeSliceRestWork ComputeThreeSliceRest(const ThreeSliceSelection& selection,
                                         const RestPolygonsByLayer* restPolygonsByLayer);

} // namespace Path4d

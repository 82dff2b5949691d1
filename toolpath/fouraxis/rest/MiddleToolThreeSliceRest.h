#pragma once
// Where the middle tool's cutting moves run through rest material, and the
// files that show it.

#include "MiddleIntersection.h"
#include "ThreeSliceSelection.h"

namespace Path4d {

class MiddleToolThreeSliceRest
{
public:
    // Every cutting move of the finishing path (level 0) and of the offset
    // loops (their levels), cut at the edges of each slice's rest polygons
    // of at least 0.05 mm^2, the pieces inside kept; a polygon touched by a
    // move from or to an unsafe offset pose is excluded whole. The rest
    // polygons come from `restPolygonsByLayer` where it has an entry for
    // the slice (used as given, even empty), else from the slice's closed
    // finishing loops. toolRadius does not enter the result. Throws
    // std::runtime_error "Middle coordinate formatting failed" or "Middle
    // coordinate conversion failed".
    static ThreeSliceRestIntersections BuildIntersections(
        const ThreeSliceSelection& selection, float toolRadius,
        const RestPolygonsByLayer* restPolygonsByLayer);
};

} // namespace Path4d

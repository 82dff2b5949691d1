#pragma once
// One outline polygon to the passes of one depth layer at
// PathContant::working_height: a contour around it (optionally offset),
// concentric pocket rings fitted to lines and arcs, or scan lines followed
// by the outline. PathHelper::genPathVertexFromPolygon puts the passes past
// the holding tabs and stores them.
//
// Offsets go through the Clipper layer with round joins and a chord error
// of kRingChordTolerance, so the points of rounded corners lie on true
// arcs and the segment fitter finds them again. A negative distance offsets
// inward, a positive one outward.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

#include <string>
#include <utility>
#include <vector>

namespace OffsetEngine {

constexpr double kRingChordTolerance = 0.005; // mm
// The grid of the offsets: 10^-4 mm.
constexpr int kRingPrecision = 4;
// Rings of one pocket at most.
constexpr int kMaxPocketRings = 1000;

// Offset rings of a region (the outer outline first, then its islands, in
// any orientation; a repeated closing point is ignored): ring k lies at
// firstOffset + k * ringStep from the region, k < ringCount, and the rings
// stop at the first distance that leaves nothing. Per distance the outer
// loops come first, then the hole loops, each as a point ring whose first
// point is not repeated.
std::vector<glm::polygon> offsetRegionRings(const std::vector<glm::polygon>& region,
                                            double ringStep, double firstOffset, int ringCount);

// Closes the ring (appends its first point when the last differs) and fits
// it into lines and arcs: its G-code lines and its pass, an entry above the
// start at PathContant::safe_height, the start and the cuts at
// working_height.
std::pair<std::vector<std::string>, std::vector<PathVertex>> fitClosedRing(PointList& ring);

// The fitted passes of the rings in ring order. The rings are fitted in
// parallel, one fitter each; the result does not depend on the thread
// count.
std::vector<PathVertex> fittedRingPasses(const std::vector<glm::polygon>& rings);

// The passes of one polygon before the holding tabs. Pass types: 3 contour
// (the outline, or the rings of one offset by `offset`), 2 pocket rings
// (|offset| inside, then every |spacing|), 0 and 1 scan lines at `angle`
// degrees every `spacing` (1 zigzag) followed by the outline; any other
// type gives the outline alone where scan lines cross the region.
// Throws std::invalid_argument "no valid points" for a contour of an empty
// polygon, and for a pocket ring step or offset that is not a finite
// number; the scan-line sweep refuses a spacing that never ends it.
std::vector<PathVertex> polygonPasses(const glm::polygon& polygon, int type, double angle,
                                      double spacing, double offset);

} // namespace OffsetEngine

#pragma once
// Layered offset rings of a region (outer boundary first, then islands),
// ordered for the cutting order and direction and handed on in segment-pair
// form: p0, p1, p1, p2, ..., pn-1, pn-1, pn-1, read in pairs as the ring's
// segments, plus the closing pair pn-1, p0.

#include "geometry/Polygon.h"
#include "toolpath/engine/OffsetTypes.h"

#include "geometry/ClipperHelper.h"

namespace OffsetEngine {

// The segment-pair form of a point list; empty below two points.
PointList toPathD(const PointList& points);

// A ring in segment-pair form followed by its closing pair (last, first):
// p0, p1, p1, ..., pn-1, pn-1, pn-1, pn-1, p0. Empty below two points.
PointList toClosedPairs(const PointList& ring);

// The rings of the map's last group with more than two points, each closed
// by its first point unless it already ends there.
std::vector<glm::polygon> lastGroupRings(const Utility::ContourMap& map);

// Reorders the rings inside every group (never the groups) for the older
// ring step: order 0 reverses the ring order of a group, and with the
// direction flag false also each ring's points; order 1 with the flag true
// reverses each ring's points; every other order leaves the map alone.
void orderRingGroups(Utility::ContourMap& map, PathOrders order, bool direction);

// The older ring step: one polygon per ring group, its rings joined in
// segment-pair form with their closing pairs. Open polygons of a
// multi-polygon region are skipped. `lastRings`, when given, receives the
// rings of the last group closed by their first point. Replaces
// `firstClines` and prints its arguments on the standard output.
std::vector<glm::polygon> offsetRingGroups(Utility::RingList& firstClines,
                                           const std::vector<glm::polygon>& region, double offset,
                                           double offset_first, double second_radio, bool direction,
                                           PathOrders order, int offset_count,
                                           std::vector<glm::polygon>* lastRings);

// The newer ring step: one polygon per ring, its direction taken from the
// direction flag and the sign of offset_first; the order is not used. The
// first contour lines stay in `helper`.
std::vector<glm::polygon> offsetRingsByDirection(Utility::ClipperHelper& helper,
                                                 const std::vector<glm::polygon>& region,
                                                 double offset, double offset_first,
                                                 double second_radio, bool direction,
                                                 int offset_count);

} // namespace OffsetEngine

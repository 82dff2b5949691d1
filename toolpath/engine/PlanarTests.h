#pragma once
// Small planar tests on closed rings (the last point joins the first): the
// shoelace area and the even-odd point test. Whether one outline lies in
// another is MeshContours::outlineContainment (OutlineContainment.h).

#include <array>
#include <vector>

namespace OffsetEngine {

using PlanarPoint = std::array<double, 2>;

// Half the shoelace sum; counter-clockwise rings (y up) are positive, and
// fewer than three points give 0.
double signedArea(const std::vector<PlanarPoint>& points);

// Even-odd test; a point on a bottom or left edge counts as inside, one on
// a top or right edge as outside. False for an empty list.
bool pointInPoly(const PlanarPoint& p, const std::vector<PlanarPoint>& points);

} // namespace OffsetEngine

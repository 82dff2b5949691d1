#pragma once
// Comparisons of rings that ignore start vertex and direction, and region
// checks that ignore how a clipper happens to split its output.

#include "geometry/ClipperHelper.h"

#include <glm/geometric.hpp>

#include <string>

namespace geometry_test {

using Utility::Ring;
using Utility::RingList;

Ring square(double x0, double y0, double x1, double y1); // counter-clockwise
Ring reversed(Ring ring);
Ring withoutClosingPoint(Ring ring);
bool isClosedForm(const Ring& ring);

double signedArea(const Ring& ring); // open or closed form

// True when both rings visit the same points in cyclic order (either
// direction, any start) within `tolerance`; closing duplicates ignored.
bool sameRing(const Ring& a, const Ring& b, double tolerance = 1e-4);
std::string describe(const Ring& ring);

// Winding number of `p` summed over all rings (NonZero coverage).
int winding(const RingList& rings, const glm::dvec2& p);

// Distance from p to the segment a-b.
double distanceToSegment(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b);

} // namespace geometry_test

#pragma once
// Ring helpers of the mesh-contour operations: areas, the nesting test that
// tells holes from outer outlines, the size rule of holes worth machining,
// and the line list that draws a ring as one segment per edge.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace MeshContours {

using Ring2 = std::vector<glm::dvec2>;

// Absolute shoelace area, the last point joined to the first; 0 below 3
// points.
double ringArea(const Ring2& ring);

// Whether `p` lies inside the ring or on its boundary (within 1e-8).
bool containsOrTouches(const Ring2& ring, const glm::dvec2& p);

// For each ring, whether it is a hole: its first point lies in an odd number
// of the other rings (rings of fewer than 3 points take no part and are no
// holes).
std::vector<bool> holeFlags(const std::vector<Ring2>& rings);

// The shorter side of the ring's box, plus 0.011, reaches 3.2.
bool wideEnoughHole(const Ring2& ring);

// The ring with the largest area alone (the first of equal areas); fewer
// than two rings stay as they are.
std::vector<Ring2> largestRingOnly(const std::vector<Ring2>& rings);

// The holes that pass the size rule, in order.
std::vector<Ring2> wideHolesOnly(const std::vector<Ring2>& rings);

// The union of the rings (ClipperD at precision 2, NonZero): rings of an
// area below 0.1 take no part, and results below it are dropped. Outer
// outlines and holes each come as their own ring.
std::vector<Ring2> uniteOutlines(const std::vector<Ring2>& rings);

// The edges p(k), p(k+1 mod n) of the ring at height z, two vertices each.
std::vector<glm::vec3> ringSegments(const Ring2& ring, float z);

} // namespace MeshContours

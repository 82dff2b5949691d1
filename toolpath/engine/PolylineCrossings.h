#pragma once
// Straight closed polylines in the plane: their crossings (distinct
// crossing points off shared stretches, and shared stretches joined end to
// end), the winding number of a point and the signed area. The outline
// containment tests are built on them.

#include <glm/vec2.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace MeshContours {

using Outline = std::vector<glm::dvec2>;

// (crossing points, shared stretches) of the two closed polylines.
std::pair<std::size_t, std::size_t> countCrossings(const Outline& a, const Outline& b);
// Counter-clockwise turns of the closed polyline round `p`.
int windingNumber(const Outline& ring, const glm::dvec2& p);
// Positive when the closed polyline runs counter-clockwise.
double signedArea(const Outline& ring);

} // namespace MeshContours

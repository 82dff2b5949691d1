#pragma once
// The cut depth a four-axis job asks of its cutters: radial, from the
// stock's surface down to the model. A block measure (stock top minus the
// model's lowest point) spans the whole bar through its axis, which no
// cutter reaches and none has to.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace RotaryCutDepth {

// The smallest radius of the model's outer surface about the rotary axis
// (parallel to X through `axis`, given as its Y and Z): over stations
// along X and angles about the axis, the outermost surface the cutter meets
// there, and the least of those. `triangles` holds three corners a
// triangle, in the frame of the axis. Nothing when there is no triangle.
std::optional<double> smallestOuterRadius(const std::vector<glm::vec3>& triangles, glm::vec2 axis);

// The farthest any corner of the model reaches from the rotary axis; nothing
// when there is no triangle.
std::optional<double> largestRadius(const std::vector<glm::vec3>& triangles, glm::vec2 axis);

// The stock's radius as the cutter meets it: half the diameter of a round
// bar, half the larger side of a square one.
double stockRadius(bool roundBar, double diameter, double width, double height);

} // namespace RotaryCutDepth

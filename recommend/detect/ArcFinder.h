#pragma once
// Finds the runs of a closed point ring that lie on circles of a radius
// range: each point gets the radius of a circle fitted to its eleven
// cyclic neighbours, runs of in-range points of at least `minPoints` (and
// at most one lap) are trimmed by 15 % at each end and fitted again, and
// kept where every trimmed point lies within 0.05 mm (or 2 % of the
// radius) of that circle.
// Runs closed in the first lap are found again in the second, with both
// indices raised by the point count; both are reported.

#include "recommend/detect/ArcSegment.h"

#include <glm/vec2.hpp>

#include <vector>

std::vector<ArcSegment> identifyArcSegments(const std::vector<glm::dvec2>& points, float minRadius,
                                            float maxRadius, int minPoints);
std::vector<ArcSegment> detectArcSegments(const std::vector<glm::dvec2>& points, float minRadius,
                                          float maxRadius, int minPoints);

namespace detect {

struct FittedCircle
{
    bool ok = false;
    double cx = 0.0, cy = 0.0, radius = 0.0;
};

// Algebraic least-squares circle (x² + y² = 2ax + 2by + k) through the
// points narrowed to single precision; fails below three points, on a
// singular system or when no real radius results.
FittedCircle fitCircle(const std::vector<glm::dvec2>& points);

} // namespace detect

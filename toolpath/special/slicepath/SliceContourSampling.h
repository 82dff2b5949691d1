#pragma once
// Samples along a closed outline with smoothed outward normals, the
// positions the knife search pushes outwards.

#include "geometry/Polygon.h"

#include <glm/vec2.hpp>

#include <utility>
#include <vector>

// Position, then unit normal (the right-hand normal: outwards on an
// anticlockwise outline).
using SliceSample = std::pair<glm::vec2, glm::vec2>;
using SliceSamples = std::vector<SliceSample>;

// Samples every `step` along each segment of the outline, closed whatever
// its flag says, from the segment's start and never at its end; a segment
// no longer than the step gets one sample at its start, one of zero length
// none. Each normal is the normalised sum of the raw normals of the
// int(radius / step) + 1 samples before it, itself and int(radius / step)
// after it, wrapping round the outline. A window whose normals cancel keeps
// the sample's own segment normal rather than a normal that is not a number.
SliceSamples samplePolygonWithNormal(const glm::polygon& polygon, double step, double radius);

// The normal of sample `index`, the index wrapping round the list in either
// direction. Throws std::out_of_range for an empty list.
glm::vec2 getIndexVec(const SliceSamples& samples, int index);

#pragma once
// The slice heights at which a model's rounded vertical corners are looked
// for: every vertical triangle (|normal z| below 0.001, in world
// coordinates) of the mesh and its descendants adds its lowest z and each
// whole millimetre above it up to its highest z; a height within 0.1 of
// one already present is not added.

#include "recommend/detect/ArcSegment.h"

#include <glm/vec2.hpp>

#include <vector>

class Mesh;

namespace detect {

// Ascending.
std::vector<float> verticalFaceHeights(const Mesh& mesh);

// The set rule alone: inserts `height` unless one within 0.1 is present,
// keeping `heights` ascending.
void insertHeight(std::vector<float>& heights, float height);

// True when the arc turns with its outline's winding (a convex corner of
// the outline polygon), judged at its first, true middle and end point of
// the two-lap walk, so an arc across point 0 is judged whole.
bool arcTurnsWithWinding(const std::vector<glm::dvec2>& ring, const ArcSegment& arc,
                         bool clockwise);

} // namespace detect

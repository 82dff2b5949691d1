#pragma once
// Separate regions of a list of outlines: every outer outline with the holes
// that lie directly in it. The offset maps read their input as one region
// (the first outline outer, every later one a hole), so outlines that lie
// apart must be handed over one region at a time.

#include "geometry/Polygon.h"

#include <vector>

namespace OffsetEngine {

// The regions in the order of their outer outlines, each its outer outline
// followed by its holes in input order. A closed outline lying inside an
// odd number of the others is a hole of the smallest outline around it; an
// island in a hole starts a region of its own. Open outlines and outlines
// of fewer than three points are regions alone.
std::vector<std::vector<glm::polygon>> separateRegions(const std::vector<glm::polygon>& outlines);

} // namespace OffsetEngine

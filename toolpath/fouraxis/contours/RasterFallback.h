#pragma once
// Robust slicing of damaged layers: a layer whose welded slice graph has
// dangling ends (holes, cracks or flipped triangles in the mesh) is rebuilt
// from an occupancy raster of the triangles near it, closed morphologically
// so that gaps up to about 1.5 units vanish, as staircase outer loops.

#include "toolpath/fouraxis/contours/SliceLoops.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace FourAxisContours {

// Whether a layer's directed slice edges over vertexCount welded vertices
// come from a damaged mesh: more than three dangling ends, or dangling ends
// above 0.2 % of the edge ends, or unbalanced vertices above 0.2 % once
// something dangles.
bool SliceLayerDamaged(std::size_t vertexCount, const std::vector<SliceEdge>& edges);

// Counter-clockwise staircase loops (local x', y' at height h) around the
// rastered cross-section of the triangles within half a spacing of h; empty
// when there is nothing to raster or the grid would be too large.
std::vector<SliceLoop> RasterFallbackLoops(float h, float spacing,
                                           const std::vector<std::array<glm::vec3, 3>>& triangles);

} // namespace FourAxisContours

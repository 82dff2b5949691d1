#pragma once
// Outer contours of a triangle mesh cut into equally spaced parallel layers:
// per layer the outer boundaries of the cross-section (holes dropped), closed,
// counter-clockwise seen from the slice direction, in world coordinates.
// Built to survive imperfect meshes: slice points are welded, loops chained
// along the segments' direction and again without it with small gaps bridged,
// and all loops united.

#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/contours/LayerContourMap.h"

#include <glm/vec3.hpp>

#include <vector>

namespace FourAxisContours {

// Layers lie at lowest + spacing + heightOffset + k * spacing below the
// highest point. rawSegments (may be null) is cleared, then receives every
// layer's slice segments as two-point polylines. robust: rebuild damaged
// layers from a closed raster of the triangles near them.
// Throws std::invalid_argument "Slice layer count exceeds 1000000".
LayerContourMap
ExtractRobustOuterContours(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                           glm::vec3 sliceNormal, float layerSpacing, float minTolerance,
                           LayerContourMap* rawSegments = nullptr, bool robust = false,
                           float heightOffset = 0.0f);

// A copy of the map; every contour it holds is already an outer one.
LayerContourMap KeepOnlyOuterContours(const LayerContourMap& map, const glm::vec3& direction,
                                      double tolerance);

} // namespace FourAxisContours

#pragma once
// The ray casting both cylinder maps share: one nearest-hit distance per
// ray onto the engine's triangles.

#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/Primitives.h"

#include <vector>

namespace fbvh {

// -1 for a miss. On the OpenCL device when there is one and on the
// processor otherwise (the tree reports the failed OpenCL step); the tree
// lives only for the call. No triangles: every ray misses.
std::vector<float> castCylinderRays(const std::vector<bvh::Triangle<float>>& triangles,
                                    const std::vector<glm::ray>& rays);

// The diameter of the circle the rays start on: the stock's, or, where a
// triangle reaches out of it (a part larger than its bar), one that clears
// the farthest corner about the axis by `margin`. A ray that starts inside the
// part meets its far side first, past the axis, and the cutter would
// follow it there.
double clearOfModelDiameter(double stockDiameter,
                            const std::vector<bvh::Triangle<float>>& triangles, glm::vec2 axis,
                            double margin);

} // namespace fbvh

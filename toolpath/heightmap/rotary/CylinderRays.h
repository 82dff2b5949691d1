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

} // namespace fbvh

#pragma once
// Grid positions and the straight-down cast of the engine's triangle tree
// over them, shared by the height-map build and the developer preview.
#include "toolpath/heightmap/engine/Fbvh.h"

#include <vector>

namespace fbvh {

// from, from + step, ... up to `to`, by repeated single-precision addition
// (empty when `to` lies below `from`); a step that cannot move the sum, or
// more than `limit` values, throws std::length_error.
std::vector<float> gridPositions(float from, float to, float step, std::size_t limit);

// One ray down from `rayTop` per (x, y) of the grid; a miss gets `fill`.
HeightMap<glm::vec3> castDownward(const FBVH& engine, const std::vector<float>& xs,
                                  const std::vector<float>& ys, float rayTop, float fill);

} // namespace fbvh

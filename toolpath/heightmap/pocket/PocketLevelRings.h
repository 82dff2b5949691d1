#pragma once
// The rings a roughing level of the 3D pocket lays in what it opens below
// the outline's floors, for the engine's levelRings.

#include "toolpath/heightmap/engine/LevelRings.h"

#include "geometry/Aabb.h"

#include <functional>

class PathGenerator;
struct ContourParam;

namespace fbvh {
class FBVH;
}

// Rings of the regions `generator`'s outline (its last 3D pocket call with
// `q`) opens at each level of the part in `engine`'s tree, kept over the
// stock box (none when empty). Both must outlive the returned function.
std::function<fbvh::LevelRings(float, float)> pocketLevelRings(PathGenerator& generator,
                                                               const ContourParam& q,
                                                               const fbvh::FBVH& engine,
                                                               const glm::AABB& stockBox);

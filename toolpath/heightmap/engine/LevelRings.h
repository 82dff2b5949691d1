#pragma once
// What a roughing level of the 3D pocket clears by its own rings.

#include "geometry/Polygon.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec3.hpp>

#include <vector>

namespace fbvh {

struct LevelRings
{
    // The regions the level opens below the outline's floors (even-odd);
    // the outline's rings give way inside them.
    std::vector<glm::polygon> covered;
    // Their own rings, flat, as a prepared 2D toolpath.
    std::vector<PathVertex> rings;
    // The same rings laid over the part (the engine fills them).
    std::vector<std::vector<glm::vec3>> draped;
};

} // namespace fbvh

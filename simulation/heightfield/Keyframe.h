#pragma once
// One precalculated state of the height field: the map after the path's
// vertices up to `pathIndex`. A keyframe that is not ready counts as absent,
// so a reader never sees a map that a worker is still writing.

#include "simulation/heightfield/HeightMap.h"

#include <cstddef>
#include <memory>

struct Keyframe
{
    std::unique_ptr<HeightMap> heightMap;
    std::size_t pathIndex = 0;
    bool ready = false;
};

#pragma once
// A copy of one rebuild's result for a caller that keeps it beyond the
// rebuilder's next build.
#include "simulation/rebuild/DexelSurfaceMesh.h"
#include "simulation/rebuild/VoxelGrid.h"

#include "cutsim/CompressVolume.h"

#include <cstdint>
#include <vector>

namespace cutsim {

struct DexelVoxelRebuildOutput
{
    DexelMap dexelMap;
    VoxelGrid voxelGrid;
    DexelSurfaceMesh surfaceMesh;
    std::vector<std::uint8_t> voxelData; // a second copy of the grid's data
    bool success = false;
};

} // namespace cutsim

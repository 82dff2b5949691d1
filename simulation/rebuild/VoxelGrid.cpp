#include "simulation/rebuild/VoxelGrid.h"

namespace cutsim {

bool VoxelGrid::IsSolid(std::uint64_t x, std::uint64_t y, std::uint64_t z) const
{
    if (x >= nx || y >= ny || z >= nz || data.empty())
        return false;
    const std::uint64_t index = Index(x, y, z);
    // A grid whose data is shorter than its counts holds nothing past its end.
    return index < data.size() && data[index] != 0;
}

} // namespace cutsim

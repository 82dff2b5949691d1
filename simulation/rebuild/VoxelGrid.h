#pragma once
// A dense voxel grid of the rebuilt stock. No build fills it today; the raw
// export and the output record carry it for callers that do.
#include <cstdint>
#include <vector>

namespace cutsim {

struct VoxelGrid
{
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float voxelSize[3] = {0.1f, 0.1f, 0.1f};
    std::uint64_t nx = 0;
    std::uint64_t ny = 0;
    std::uint64_t nz = 0;
    // One byte per voxel, X fastest, then Y, then Z; non-zero is solid.
    std::vector<std::uint8_t> data;

    bool Empty() const { return nx == 0 || ny == 0 || nz == 0 || data.empty(); }
    // No range check: callers index inside the counts.
    std::uint64_t Index(std::uint64_t x, std::uint64_t y, std::uint64_t z) const
    {
        return x + (y + z * ny) * nx;
    }
    bool IsSolid(std::uint64_t x, std::uint64_t y, std::uint64_t z) const;
};

} // namespace cutsim

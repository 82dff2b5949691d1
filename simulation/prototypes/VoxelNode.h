#pragma once
// The voxel stock: a grid of cells of 16 voxels per edge, the brick pool
// and the host sphere array. Sizes are in voxels. The outer skin of the
// grid starts as bricks whose outer layers are surface voxels.

#include "simulation/prototypes/SubCellPool.h"
#include "simulation/prototypes/VoxelFormats.h"

#include <memory>
#include <vector>

namespace voxel {

constexpr float kCellStep = 16.0f;
constexpr float kSubcellStep = 1.0f;

struct VoxelCounts
{
    int nx = 0, ny = 0, nz = 0;
    long long cells() const { return static_cast<long long>(nx) * ny * nz; }
    long long sphereCapacity() const
    {
        return (static_cast<long long>(nx) * ny + static_cast<long long>(nx) * nz +
                static_cast<long long>(ny) * nz) *
               4096;
    }
    int poolCapacity() const;
};

VoxelCounts countsForVoxels(int sizeX, int sizeY, int sizeZ);

class VoxelNode
{
public:
    VoxelNode(int sizeX, int sizeY, int sizeZ);

    int index(int x, int y, int z) const { return (z * ny + y) * nx + x; }

    std::unique_ptr<HostToolModel> tool;
    std::vector<Cell> cells;
    int nx = 0, ny = 0, nz = 0;
    int voxelsX = 0, voxelsY = 0, voxelsZ = 0; // the sizes it was built for
    std::unique_ptr<SubCellPool> pool;
    std::vector<Sphere> spheres;
    int sphereCapacity = 0;
};

} // namespace voxel

/*
 * Works out how many cells and bricks a stock needs and builds its starting state. Sizes in voxels
 * are rounded up to whole cells, every cell gets its box, and only the cells on the outside of the
 * grid ask the pool for a brick. Cells, pool and point array are all sized from the same counts,
 * so their capacities agree.
 */
#include "simulation/prototypes/VoxelNode.h"

#include <cmath>
#include <stdexcept>

namespace voxel {

int VoxelCounts::poolCapacity() const
{
    const long long d = cells();
    long long c = static_cast<long long>(static_cast<double>(d) * 0.2);
    // The pool holds a fifth of the cells but at least 40000 bricks, and the cap at the cell count
    // must come last. 300000 cells give 60000 bricks, 100000 give 40000, and 1000 give 1000, since
    // a cell never owns more than one.
    if (c < 40001)
        c = 40000;
    if (c > d)
        c = d;
    return static_cast<int>(c);
}

VoxelCounts countsForVoxels(int sizeX, int sizeY, int sizeZ)
{
    VoxelCounts n;
    // 0.0625 is 1/16 and exact in binary, so multiples of 16 do not round up by accident. 100
    // voxels become 7 cells, which is 112 voxels; zero and small negative sizes become 0.
    n.nx = static_cast<int>(std::ceil(sizeX * 0.0625));
    n.ny = static_cast<int>(std::ceil(sizeY * 0.0625));
    n.nz = static_cast<int>(std::ceil(sizeZ * 0.0625));
    return n;
}

VoxelNode::VoxelNode(int sizeX, int sizeY, int sizeZ)
{
    const VoxelCounts n = countsForVoxels(sizeX, sizeY, sizeZ);
    if (n.nx < 1 || n.ny < 1 || n.nz < 1)
        throw std::invalid_argument("The voxel stock needs at least one voxel on every axis.");
    voxelsX = sizeX;
    voxelsY = sizeY;
    voxelsZ = sizeZ;
    nx = n.nx;
    ny = n.ny;
    nz = n.nz;
    cells.assign(static_cast<std::size_t>(n.cells()), Cell{});
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                Cell& c = cells[index(x, y, z)];
                // Corners are kept in voxels without the world scale, which the cut applies.
                // Neighbouring cells share their boundary values exactly.
                const float lo[3] = {x * kCellStep, y * kCellStep, z * kCellStep};
                for (int k = 0; k < 3; ++k) {
                    c.min_pt[k] = lo[k];
                    c.max_pt[k] = lo[k] + kCellStep;
                }
            }
    pool = std::make_unique<SubCellPool>(n.poolCapacity());
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                // In a grid one cell wide both tests of an axis hold, and the cell gets a surface
                // on both faces.
                const bool skin[6] = {x == 0,      x == nx - 1, y == 0,
                                      y == ny - 1, z == 0,      z == nz - 1};
                if (!(skin[0] || skin[1] || skin[2] || skin[3] || skin[4] || skin[5]))
                    continue;
                const int i = index(x, y, z);
                cells[i].cell_flag = kCellIntersected;
                // If no brick is handed out, the cell stays marked but has no voxels to fill.
                if (!pool->cellNew(cells.data(), i))
                    continue;
                std::uint32_t* words = pool->entries[cells[i].subcell_index].subcell.data;
                for (int vz = 0; vz < kBrickEdge; ++vz)
                    for (int vy = 0; vy < kBrickEdge; ++vy)
                        for (int vx = 0; vx < kBrickEdge; ++vx) {
                            // Only the layer facing outwards is marked. A cell on one face gets
                            // 256 surface voxels; a corner cell with three outer faces gets 4096 -
                            // 15 * 15 * 15 = 721.
                            const bool outer = (skin[0] && vx == 0) || (skin[1] && vx == 15) ||
                                               (skin[2] && vy == 0) || (skin[3] && vy == 15) ||
                                               (skin[4] && vz == 0) || (skin[5] && vz == 15);
                            if (outer)
                                setVoxel(words, voxelIndex(vx, vy, vz), 2);
                        }
            }
    // Room for three full grid layers of bricks, one per axis direction: 7 by 7 by 7 cells give
    // 147 * 4096 = 602112 points.
    sphereCapacity = static_cast<int>(n.sphereCapacity());
    spheres.assign(static_cast<std::size_t>(sphereCapacity), Sphere{});
}

} // namespace voxel

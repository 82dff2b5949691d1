/*
 * Turns voxel values into distances in place by copying each line of the grid along x, then y,
 * then z into a buffer, transforming it and writing it back, so that each axis builds on the
 * result of the one before.
 */
#include "recommend/detect/VoxelGenerator.h"

#include "geometry/SquaredDistances.h"

#include <cmath>

void VoxelGenerator::edt3d(VoxelGrid& grid)
{
    const long nx = grid.nx, ny = grid.ny, nz = grid.nz;
    if (nx <= 0 || ny <= 0 || nz <= 0 ||
        grid.values.size() !=
            static_cast<size_t>(nx) * static_cast<size_t>(ny) * static_cast<size_t>(nz))
        return;
    auto index = [&](long x, long y, long z) { return static_cast<size_t>((z * ny + y) * nx + x); };
    std::vector<float> line, out;
    auto pass = [&](long count, auto at) {
        line.resize(static_cast<size_t>(count));
        for (long i = 0; i < count; ++i)
            line[static_cast<size_t>(i)] = grid.values[at(i)];
        geometry::squaredDistances(line, out);
        for (long i = 0; i < count; ++i)
            grid.values[at(i)] = out[static_cast<size_t>(i)];
    };
    for (long z = 0; z < nz; ++z)
        for (long y = 0; y < ny; ++y)
            pass(nx, [&](long x) { return index(x, y, z); });
    for (long z = 0; z < nz; ++z)
        for (long x = 0; x < nx; ++x)
            pass(ny, [&](long y) { return index(x, y, z); });
    for (long y = 0; y < ny; ++y)
        for (long x = 0; x < nx; ++x)
            pass(nz, [&](long z) { return index(x, y, z); });
    // Values stay squared until all axes are done, because squares add up across them: offsets of
    // 1, 2 and 2 voxels give 1 + 4 + 4 = 9 and a distance of 3.
    for (float& value : grid.values)
        value = std::sqrt(value);
}

void VoxelGenerator::voxelizeMesh(const std::vector<Triangle>&, VoxelGrid&)
{
}

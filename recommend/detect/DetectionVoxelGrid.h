#pragma once
// A regular grid of values with x varying fastest, then y, then z: voxel
// (x, y, z) is at (z * ny + y) * nx + x. Spacing 1 on every axis.

#include <cstdint>
#include <vector>

struct VoxelGrid
{
    int32_t nx = 0, ny = 0, nz = 0;
    std::vector<float> values; // nx * ny * nz
};

// The exact Euclidean distance transform of voxel grids.
#include "recommend/detect/VoxelGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Marks a voxel that is not a feature; it is far above any distance these small grids can hold.
constexpr float kBig = 1e10f;

VoxelGrid grid(int nx, int ny, int nz)
{
    VoxelGrid g;
    g.nx = nx, g.ny = ny, g.nz = nz;
    g.values.assign(static_cast<size_t>(nx) * ny * nz, kBig);
    return g;
}

// x runs fastest, then y, then z: in the 4 x 5 x 1 grid, (3, 4, 0) is index 4 * 4 + 3 = 19, the
// last value. Bounds are not checked.
float& at(VoxelGrid& g, int x, int y, int z)
{
    return g.values[static_cast<size_t>((z * g.ny + y) * g.nx + x)];
}

} // namespace

TEST(VoxelDistance, Grids)
{
    VoxelGenerator voxels;
    VoxelGrid line = grid(5, 1, 1);
    at(line, 2, 0, 0) = 0;
    voxels.edt3d(line);
    // Distances, not their squares: the ends read 2, not 4.
    EXPECT_EQ(line.values, (std::vector<float>{2, 1, 0, 1, 2}));

    VoxelGrid plane = grid(4, 5, 1);
    at(plane, 0, 0, 0) = 0;
    at(plane, 3, 4, 0) = 0;
    voxels.edt3d(plane);
    // The nearer feature wins: (3, 0) is 3 from (0, 0) but 4 from (3, 4).
    EXPECT_FLOAT_EQ(at(plane, 3, 0, 0), 3.0f);
    EXPECT_FLOAT_EQ(at(plane, 0, 4, 0), 3.0f);
    EXPECT_FLOAT_EQ(at(plane, 3, 4, 0), 0.0f);
    EXPECT_FLOAT_EQ(at(plane, 1, 1, 0), std::sqrt(2.0f));

    VoxelGrid box = grid(3, 3, 3);
    at(box, 1, 1, 1) = 0;
    voxels.edt3d(box);
    EXPECT_FLOAT_EQ(at(box, 0, 0, 0), std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(at(box, 1, 1, 2), 1.0f);

    // Empty lines, and a grid whose values do not match its sizes, stay.
    VoxelGrid empty = grid(0, 3, 2);
    voxels.edt3d(empty);
    EXPECT_TRUE(empty.values.empty());
    VoxelGrid mismatched = grid(2, 2, 1);
    mismatched.values.pop_back();
    voxels.edt3d(mismatched);
    EXPECT_EQ(mismatched.values, (std::vector<float>{kBig, kBig, kBig}));

    // With +infinity for the non-feature voxels the distances are the same.
    VoxelGrid infinite = grid(4, 5, 1);
    for (float& v : infinite.values)
        v = std::numeric_limits<float>::infinity();
    at(infinite, 0, 0, 0) = 0;
    at(infinite, 3, 4, 0) = 0;
    voxels.edt3d(infinite);
    // The plane was transformed in place above, so its values are already the distances for the
    // same two features.
    EXPECT_EQ(infinite.values, plane.values);
}

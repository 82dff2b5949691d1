// The exact squared distance transform, along lines and over plan grids.
#include "geometry/SquaredDistances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kBig = 1e10f;

} // namespace

TEST(SquaredDistances, Lines)
{
    std::vector<float> d;
    geometry::squaredDistances<float>({kBig, kBig, 0, kBig, kBig}, d);
    EXPECT_EQ(d, (std::vector<float>{4, 1, 0, 1, 4}));
    geometry::squaredDistances<float>({3.5f}, d);
    EXPECT_EQ(d, (std::vector<float>{3.5f}));
    geometry::squaredDistances<float>({}, d);
    EXPECT_TRUE(d.empty());
    // Infinite inputs are far values, never NaN.
    const float inf = std::numeric_limits<float>::infinity();
    geometry::squaredDistances<float>({inf, 0, inf, inf}, d);
    EXPECT_EQ(d, (std::vector<float>{1, 0, 1, 4}));
    geometry::squaredDistances<float>({inf, inf}, d);
    for (float v : d)
        EXPECT_TRUE(std::isfinite(v)) << v;
    // In double precision the same, with offsets of the parabolas kept.
    std::vector<double> e;
    geometry::squaredDistances<double>({1e20, 2.0, 1e20, 1e20, 0.5}, e);
    EXPECT_EQ(e, (std::vector<double>{3.0, 2.0, 3.0, 1.5, 0.5}));
}

// Every cell's value is its squared distance in cells to the nearest
// marked cell, as counted over all of them, on seeded grids; none marked
// leaves every cell far.
TEST(SquaredDistances, GridsMatchTheNearestMarkedCell)
{
    std::mt19937 random(5);
    for (int round = 0; round < 30; ++round) {
        const long nx = 1 + long(random() % 17), ny = 1 + long(random() % 13);
        std::vector<std::uint8_t> marked(std::size_t(nx * ny), 0);
        const int count = int(random() % 6);
        for (int k = 0; k < count; ++k)
            marked[random() % marked.size()] = 1;
        const std::vector<double> d = geometry::squaredDistancesToMarked(nx, ny, marked);
        ASSERT_EQ(d.size(), marked.size());
        for (long j = 0; j < ny; ++j)
            for (long i = 0; i < nx; ++i) {
                double nearest = std::numeric_limits<double>::infinity();
                for (long q = 0; q < ny; ++q)
                    for (long p = 0; p < nx; ++p)
                        if (marked[std::size_t(q * nx + p)])
                            nearest =
                                std::min(nearest, double((i - p) * (i - p) + (j - q) * (j - q)));
                const double got = d[std::size_t(j * nx + i)];
                if (std::isinf(nearest))
                    EXPECT_GE(got, 1e20) << "round " << round;
                else
                    EXPECT_EQ(got, nearest) << "round " << round << " cell " << i << ", " << j;
            }
    }
}

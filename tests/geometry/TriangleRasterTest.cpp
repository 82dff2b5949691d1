#include "geometry/TriangleRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The weights of (px, py) in a, b, c worked in long double from the signed
// areas, the plain reading of "the point lies in the triangle".
template <typename T>
bool weightsOf(const glm::vec<3, T>& a, const glm::vec<3, T>& b, const glm::vec<3, T>& c,
               long double px, long double py, long double (&out)[3])
{
    const auto cross = [](long double ox, long double oy, const glm::vec<3, T>& p,
                          const glm::vec<3, T>& q) {
        return (static_cast<long double>(p.x) - ox) * (static_cast<long double>(q.y) - oy) -
               (static_cast<long double>(q.x) - ox) * (static_cast<long double>(p.y) - oy);
    };
    const long double area = cross(a.x, a.y, b, c);
    if (area == 0.0L)
        return false;
    out[0] = cross(px, py, b, c) / area;
    out[1] = cross(px, py, c, a) / area;
    out[2] = 1.0L - out[0] - out[1];
    return true;
}

template <typename T> void checkRasterFamily(std::uint32_t seed, long double margin)
{
    std::mt19937 random(seed);
    const auto unit = [&]() { return static_cast<T>(random() % 100000u) / T(100000); };
    const auto pick = [&](int n) { return static_cast<int>(random() % std::uint32_t(n)); };
    geometry::RasterGrid<T> grid;
    grid.x0 = T(-2) + T(4) * unit();
    grid.y0 = T(-2) + T(4) * unit();
    grid.step = T(0.25) + unit();
    grid.nx = 4 + pick(12);
    grid.ny = 4 + pick(12);
    grid.offset = pick(2) == 0 ? T(0.5) : unit();
    const auto coordinate = [&](T origin) {
        // On a grid point, on a round number or anywhere, some beyond the grid.
        const int k = pick(20) - 3;
        switch (pick(3)) {
        case 0:
            return origin + (static_cast<T>(k) + grid.offset) * grid.step;
        case 1:
            return static_cast<T>(k);
        default:
            return origin + T(18) * grid.step * unit() - T(3) * grid.step;
        }
    };
    const auto corner = [&]() {
        return glm::vec<3, T>(coordinate(grid.x0), coordinate(grid.y0), T(10) * unit());
    };
    for (geometry::RasterSpan span :
         {geometry::RasterSpan::PointsInBox, geometry::RasterSpan::CellsTouched,
          geometry::RasterSpan::CellsTouchedOnGrid})
        for (geometry::RasterWeights weights :
             {geometry::RasterWeights::EdgeAreas, geometry::RasterWeights::AboutThirdCorner,
              geometry::RasterWeights::EdgeSides})
            for (T edge : {T(0), T(1e-5)}) {
                const geometry::RasterRule<T> rule{span, weights, edge, T(1e-12)};
                const glm::vec<3, T> a = corner(), b = corner(), c = corner();
                std::vector<int> seen(static_cast<std::size_t>(grid.nx * grid.ny), 0);
                geometry::rasterTriangle(
                    a, b, c, grid, rule, [&](long i, long j, const geometry::RasterWeight<T>& at) {
                        ASSERT_TRUE(i >= 0 && i < grid.nx && j >= 0 && j < grid.ny);
                        ++seen[static_cast<std::size_t>(j * grid.nx + i)];
                        long double exact[3];
                        ASSERT_TRUE(weightsOf(a, b, c, grid.x(i), grid.y(j), exact));
                        for (long double w : exact) {
                            EXPECT_GE(w, -edge - margin);
                        }
                        const long double z = exact[0] * a.z + exact[1] * b.z + exact[2] * c.z;
                        EXPECT_NEAR(at.height(a, b, c), z, 100 * margin);
                    });
                for (long j = 0; j < grid.ny; ++j)
                    for (long i = 0; i < grid.nx; ++i) {
                        long double exact[3];
                        const bool inside = weightsOf(a, b, c, grid.x(i), grid.y(j), exact) &&
                                            exact[0] > margin && exact[1] > margin &&
                                            exact[2] > margin;
                        const int count = seen[static_cast<std::size_t>(j * grid.nx + i)];
                        // A point well inside is handed once; none is handed twice.
                        EXPECT_LE(count, 1);
                        if (inside) {
                            EXPECT_EQ(count, 1) << "seed " << seed << " point " << i << ", " << j;
                        }
                    }
            }
}

} // namespace

// Every grid point inside a triangle is handed over once, whatever the
// span, weights and edge rule; none lies outside by more than the edge
// tolerance, and its height is the triangle's plane there. Corners fall on
// grid points, round numbers and beyond the grid.
TEST(TriangleRaster, EveryPointInsideIsHandedOnceOnSeededTriangles)
{
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        checkRasterFamily<double>(seed, 1e-9L);
        checkRasterFamily<float>(seed, 1e-3L);
    }
}

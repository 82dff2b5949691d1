// The points of a plan grid inside closed rings, even-odd.
#include "geometry/RingRaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The grid's rows as text, '#' where a point was handed over, top row last.
std::string rows(const geometry::RasterGrid<double>& grid,
                 const std::vector<std::vector<glm::dvec2>>& rings)
{
    std::string cells(std::size_t(grid.nx * grid.ny), '.');
    geometry::rasterRings(grid, rings, [&](long i, long j) {
        char& cell = cells[std::size_t(j * grid.nx + i)];
        cell = cell == '.' ? '#' : '2';
    });
    std::string text;
    for (long j = 0; j < grid.ny; ++j)
        text += cells.substr(std::size_t(j * grid.nx), std::size_t(grid.nx)) + "\n";
    return text;
}

} // namespace

// A square with a square hole, a ring reaching past the grid's low side and
// one lying beyond it: each point inside once, the hole left open.
TEST(RingRaster, PointsInsideTheRingsEvenOdd)
{
    geometry::RasterGrid<double> grid;
    grid.nx = 6;
    grid.ny = 5;
    grid.offset = 0.5;
    const std::vector<glm::dvec2> outer{{1, 0}, {6, 0}, {6, 5}, {1, 5}};
    const std::vector<glm::dvec2> hole{{2, 1}, {4, 1}, {4, 3}, {2, 3}};
    EXPECT_EQ(rows(grid, {outer, hole}), ".#####\n"
                                         ".#..##\n"
                                         ".#..##\n"
                                         ".#####\n"
                                         ".#####\n");
    const std::vector<glm::dvec2> past{{-3, 3}, {1, 3}, {1, 4}, {-3, 4}};
    const std::vector<glm::dvec2> beyond{{7, 0}, {9, 0}, {9, 5}};
    EXPECT_EQ(rows(grid, {past, beyond}), "......\n"
                                          "......\n"
                                          "......\n"
                                          "#.....\n"
                                          "......\n");
}

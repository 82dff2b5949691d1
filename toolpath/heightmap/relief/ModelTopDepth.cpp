#include "toolpath/heightmap/relief/ModelTopDepth.h"

#include "geometry/TriangleRaster.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace relieftop {

namespace {

// The half width, in cells, of an opening no cutter goes down into.
constexpr int kCrackCells = 2;

// The highest top over each cell's centre, row by row; `unset` where no
// triangle lies over it.
struct TopGrid
{
    int nx = 0, ny = 0;
    std::vector<float> top;
    static constexpr float unset = -std::numeric_limits<float>::max();
    bool covered(int i, int j) const { return top[std::size_t(j) * std::size_t(nx) + i] != unset; }
};

std::optional<TopGrid> topGrid(const std::vector<glm::vec3>& triangles, float cell)
{
    if (triangles.size() < 3 || !(cell > 0.0f))
        return std::nullopt;
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : triangles) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const auto cells = [cell](float extent) {
        return std::max(1, static_cast<int>(std::ceil(extent / cell)));
    };
    TopGrid grid;
    grid.nx = cells(high.x - low.x);
    grid.ny = cells(high.y - low.y);
    grid.top.assign(static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny),
                    TopGrid::unset);
    // Each cell's centre, edges included within a little, so that a centre
    // on the edge two triangles share is never left open between them.
    const geometry::RasterGrid<float> centres{low.x, low.y, cell, grid.nx, grid.ny, 0.5f};
    geometry::RasterRule<float> rule;
    rule.span = geometry::RasterSpan::CellsTouched;
    rule.weights = geometry::RasterWeights::AboutThirdCorner;
    rule.edge = 1e-5f;
    rule.flat = 1e-12f;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec3 &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
        const auto highest = [&](long i, long j, const geometry::RasterWeight<float>& at) {
            float& here = grid.top[static_cast<std::size_t>(j) * static_cast<std::size_t>(grid.nx) +
                                   static_cast<std::size_t>(i)];
            here = std::max(here, at.height(a, b, c));
        };
        geometry::rasterTriangle(a, b, c, centres, rule, highest);
    }
    return grid;
}

std::optional<float> lowestOf(const TopGrid& grid)
{
    std::optional<float> lowest;
    for (float z : grid.top)
        if (z != TopGrid::unset)
            lowest = lowest ? std::min(*lowest, z) : z;
    return lowest;
}

// The cells no triangle lies over that the model closes in on every side
// (a bore, a through hole): those not joined to the grid's edge through
// other open cells.
std::vector<bool> enclosedOpenCells(const TopGrid& grid)
{
    const int nx = grid.nx, ny = grid.ny;
    std::vector<bool> outside(grid.top.size(), false);
    std::vector<std::pair<int, int>> queue;
    const auto reach = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= nx || j >= ny || grid.covered(i, j))
            return;
        const std::size_t k = std::size_t(j) * std::size_t(nx) + i;
        if (outside[k])
            return;
        outside[k] = true;
        queue.emplace_back(i, j);
    };
    for (int i = 0; i < nx; ++i) {
        reach(i, 0);
        reach(i, ny - 1);
    }
    for (int j = 0; j < ny; ++j) {
        reach(0, j);
        reach(nx - 1, j);
    }
    while (!queue.empty()) {
        const auto [i, j] = queue.back();
        queue.pop_back();
        reach(i + 1, j);
        reach(i - 1, j);
        reach(i, j + 1);
        reach(i, j - 1);
    }
    std::vector<bool> enclosed(grid.top.size(), false);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const std::size_t k = std::size_t(j) * std::size_t(nx) + i;
            enclosed[k] = !grid.covered(i, j) && !outside[k];
        }
    return enclosed;
}

// Whether every cell within `radius` cells of (i, j) is open: a cutter
// could go down there, where a crack between triangles narrower than that
// lets none in.
bool openAround(const TopGrid& grid, int i, int j, int radius)
{
    for (int dj = -radius; dj <= radius; ++dj)
        for (int di = -radius; di <= radius; ++di) {
            if (di * di + dj * dj > radius * radius)
                continue;
            const int x = i + di, y = j + dj;
            if (x >= 0 && y >= 0 && x < grid.nx && y < grid.ny && grid.covered(x, y))
                return false;
        }
    return true;
}

// A tenth of a millimetre, coarser for a large model so that the cells
// stay a few million.
float fineCell(const std::vector<glm::vec3>& triangles)
{
    constexpr float kCell = 0.1f;
    constexpr std::size_t kMostCells = 4000000;
    glm::vec3 low(1e30f), high(-1e30f);
    for (const glm::vec3& p : triangles) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const float area = std::max(0.0f, (high.x - low.x) * (high.y - low.y));
    return std::max(kCell, std::sqrt(area / static_cast<float>(kMostCells)));
}

} // namespace

std::optional<float> lowestTop(const std::vector<glm::vec3>& triangles, float cell)
{
    const std::optional<TopGrid> grid = topGrid(triangles, cell);
    return grid ? lowestOf(*grid) : std::nullopt;
}

std::optional<float> lowestReach(const std::vector<glm::vec3>& triangles, float floor, float cell)
{
    const std::optional<TopGrid> grid = topGrid(triangles, cell);
    if (!grid)
        return std::nullopt;
    const std::optional<float> lowest = lowestOf(*grid);
    if (!lowest)
        return std::nullopt;
    const std::vector<bool> enclosed = enclosedOpenCells(*grid);
    bool crack = false;
    for (int j = 0; j < grid->ny; ++j)
        for (int i = 0; i < grid->nx; ++i) {
            if (!enclosed[std::size_t(j) * std::size_t(grid->nx) + i])
                continue;
            // The relief's height map stands at its floor where the model
            // leaves an opening: a cutter that fits goes down to it.
            if (openAround(*grid, i, j, kCrackCells))
                return floor;
            crack = true;
        }
    // A cutter dips into a crack no deeper than its half width below the
    // tops beside it.
    if (crack)
        return std::max(floor, *lowest - static_cast<float>(kCrackCells) * cell);
    return std::max(floor, *lowest);
}

std::optional<float> lowestTop(const std::vector<glm::vec3>& triangles)
{
    return lowestTop(triangles, fineCell(triangles));
}

std::optional<float> lowestReach(const std::vector<glm::vec3>& triangles, float floor)
{
    return lowestReach(triangles, floor, fineCell(triangles));
}

} // namespace relieftop

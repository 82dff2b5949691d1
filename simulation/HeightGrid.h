#pragma once
// A grid of heights over a block's footprint, one value per square cell,
// read and written at the cells' centres. The verdict keeps the stock's
// material, the part's top and the cutters' reach on grids of one layout.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace verdict {

struct GridLayout
{
    glm::dvec2 low{0.0};
    double cell = 0.2;
    int columns = 0;
    int rows = 0;

    std::size_t size() const { return std::size_t(columns) * std::size_t(rows); }
    std::size_t index(int column, int row) const
    {
        return std::size_t(row) * std::size_t(columns) + std::size_t(column);
    }
    glm::dvec2 centre(int column, int row) const
    {
        return low + glm::dvec2((column + 0.5) * cell, (row + 0.5) * cell);
    }
    // The column of x, unclamped (floor).
    int columnOf(double x) const { return int(std::floor((x - low.x) / cell)); }
    int rowOf(double y) const { return int(std::floor((y - low.y) / cell)); }
};

constexpr double kNoHeight = -std::numeric_limits<double>::infinity();

// The highest point of the triangles over each cell's centre, kNoHeight
// where none lies over it; each triangle is rasterised over the cells whose
// centres it covers (seen from +Z), so no point of the part is looked up
// twice. Every three corners form a triangle.
std::vector<double> topHeights(const GridLayout& grid, const std::vector<glm::dvec3>& corners);

} // namespace verdict

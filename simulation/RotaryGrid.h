#pragma once
// A grid of radii round a bar's axis (X): one value per cell of X and of
// the angle round the axis, read and written at the cells' centres: how far
// from the axis the material (or the part) reaches along the ray from the
// axis at that station and angle. Angle 0 points along +Z and angles grow
// towards +Y, as the A words of the rotary programs count them; rows wrap
// round the axis.

#include <glm/vec3.hpp>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace verdict {

struct RotaryLayout
{
    double x0 = 0.0;   // where column 0 starts along X
    double cell = 0.2; // along X
    int columns = 0;
    int rows = 0; // round the axis

    std::size_t size() const { return std::size_t(columns) * std::size_t(rows); }
    double angleStep() const { return 2.0 * 3.14159265358979323846 / rows; }
    // Row numbers past either end wrap round the axis.
    int wrap(int row) const { return ((row % rows) + rows) % rows; }
    std::size_t index(int column, int row) const
    {
        return std::size_t(wrap(row)) * std::size_t(columns) + std::size_t(column);
    }
    double xAt(int column) const { return x0 + (column + 0.5) * cell; }
    // Radians, unwrapped: row -1 lies just below 0.
    double angleAt(int row) const { return (row + 0.5) * angleStep(); }
    int columnOf(double x) const { return int(std::floor((x - x0) / cell)); }
    // The row of an angle in radians, unwrapped (floor).
    int rowOf(double angle) const { return int(std::floor(angle / angleStep())); }
};

constexpr double kNoRadius = -std::numeric_limits<double>::infinity();

// The farthest point of the triangles from the axis along each cell's ray,
// kNoRadius where the ray meets none. Every three corners form a triangle.
std::vector<double> partRadii(const RotaryLayout& grid, const std::vector<glm::dvec3>& corners);

// The bar's radius along each cell's ray: a round bar of `radius`, or a
// square one whose section spans (yLow, zLow) to (yHigh, zHigh) round the
// axis.
std::vector<double> roundBarRadii(const RotaryLayout& grid, double radius);
std::vector<double> squareBarRadii(const RotaryLayout& grid, double yLow, double yHigh, double zLow,
                                   double zHigh);

} // namespace verdict

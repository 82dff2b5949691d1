/*
 * Fills one radius per grid cell, for a part made of triangles or for a plain bar. For a part,
 * each triangle's X extent picks the columns and its corner angles the rows; a ray from the axis
 * through each of those cells is then tested against it and the farthest hit kept. Row numbers may
 * run past either end until they are wrapped for storage.
 */
#include "simulation/RotaryGrid.h"

#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

namespace verdict {

namespace {

// Where the ray from (x, 0, 0) along (0, sin a, cos a) meets the triangle,
// its distance from the axis; negative where it misses.
double rayHit(double x, double s, double c, const glm::dvec3& p, const glm::dvec3& q,
              const glm::dvec3& r)
{
    const glm::dvec3 origin(x, 0.0, 0.0);
    const glm::dvec3 direction(0.0, s, c);
    const glm::dvec3 e1 = q - p, e2 = r - p;
    const glm::dvec3 h = glm::cross(direction, e2);
    const double det = glm::dot(e1, h);
    // The ray runs along the triangle's plane, or the triangle has no area; dividing by det would
    // give no usable hit.
    if (std::fabs(det) < 1e-14)
        return -1.0;
    const glm::dvec3 t = origin - p;
    const double u = glm::dot(t, h) / det;
    // A little slack past the edges, so that rounding does not let a ray slip between two
    // triangles sharing one.
    constexpr double kEdge = -1e-9;
    if (u < kEdge || u > 1.0 - kEdge)
        return -1.0;
    const glm::dvec3 k = glm::cross(t, e1);
    const double v = glm::dot(direction, k) / det;
    if (v < kEdge || u + v > 1.0 - kEdge)
        return -1.0;
    return glm::dot(e2, k) / det;
}

// The rows a triangle's section can cover: its corners' angles unwrapped
// from the first's; every row where it lies round the axis or near it.
void rowRange(const RotaryLayout& grid, const std::array<glm::dvec3, 3>& t, int& r0, int& r1)
{
    r0 = 0;
    r1 = grid.rows - 1;
    std::array<double, 3> angle{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::hypot(t[i].y, t[i].z) < 1e-9)
            return;
        angle[i] = std::atan2(t[i].y, t[i].z);
        // Corners at 170 and -170 degrees become 170 and 190, a span of 20 instead of 340.
        if (i > 0)
            angle[i] = angle[0] + std::remainder(angle[i] - angle[0], Math::kTwoPi);
    }
    const double low = std::min({angle[0], angle[1], angle[2]});
    const double high = std::max({angle[0], angle[1], angle[2]});
    if (high - low > Math::kPi)
        return;
    // These may be negative or reach past the last row: with 36 rows, -5 to 15 degrees gives rows
    // -1 to 1.
    r0 = grid.rowOf(low);
    r1 = grid.rowOf(high);
}

} // namespace

std::vector<double> partRadii(const RotaryLayout& grid, const std::vector<glm::dvec3>& corners)
{
    std::vector<double> radii(grid.size(), kNoRadius);
    std::vector<double> sines(std::size_t(grid.rows)), cosines(std::size_t(grid.rows));
    for (int row = 0; row < grid.rows; ++row) {
        sines[std::size_t(row)] = std::sin(grid.angleAt(row));
        cosines[std::size_t(row)] = std::cos(grid.angleAt(row));
    }
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const std::array<glm::dvec3, 3> t{corners[i], corners[i + 1], corners[i + 2]};
        const int c0 = std::max(0, grid.columnOf(std::min({t[0].x, t[1].x, t[2].x})));
        const int c1 =
            std::min(grid.columns - 1, grid.columnOf(std::max({t[0].x, t[1].x, t[2].x})));
        // The triangle lies wholly beside the grid along X.
        if (c1 < c0)
            continue;
        int r0 = 0, r1 = 0;
        rowRange(grid, t, r0, r1);
        for (int row = r0; row <= r1; ++row) {
            const int wrapped = grid.wrap(row);
            const double s = sines[std::size_t(wrapped)], c = cosines[std::size_t(wrapped)];
            for (int column = c0; column <= c1; ++column) {
                const double hit = rayHit(grid.xAt(column), s, c, t[0], t[1], t[2]);
                if (hit >= 0.0) {
                    double& at = radii[grid.index(column, wrapped)];
                    at = std::max(at, hit);
                }
            }
        }
    }
    return radii;
}

std::vector<double> roundBarRadii(const RotaryLayout& grid, double radius)
{
    return std::vector<double>(grid.size(), radius);
}

std::vector<double> squareBarRadii(const RotaryLayout& grid, double yLow, double yHigh, double zLow,
                                   double zHigh)
{
    std::vector<double> radii(grid.size());
    for (int row = 0; row < grid.rows; ++row) {
        const double s = std::sin(grid.angleAt(row)), c = std::cos(grid.angleAt(row));
        // The ray leaves through the nearest side it heads for. With sides at 10 all round, 30
        // degrees gives the smaller of 20 and 11.55.
        double exit = std::numeric_limits<double>::infinity();
        if (s > 1e-12)
            exit = std::min(exit, yHigh / s);
        if (s < -1e-12)
            exit = std::min(exit, yLow / s);
        if (c > 1e-12)
            exit = std::min(exit, zHigh / c);
        if (c < -1e-12)
            exit = std::min(exit, zLow / c);
        // The exit is the same at every station along X. An axis outside the section can make it
        // negative, which is stored as 0.
        for (int column = 0; column < grid.columns; ++column)
            radii[grid.index(column, row)] = std::max(0.0, exit);
    }
    return radii;
}

} // namespace verdict

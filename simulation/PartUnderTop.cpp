#include "simulation/PartUnderTop.h"

#include "geometry/TriangleRaster.h"

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tridexel {

namespace {

bool finite(const glm::dvec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The triangle's piece at or below the plane (at most four corners), as a
// fan of triangles.
void appendBelow(const std::array<glm::dvec3, 3>& t, double top, std::vector<glm::dvec3>& out)
{
    std::array<glm::dvec3, 4> p;
    std::size_t n = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::dvec3& s = t[i];
        const glm::dvec3& e = t[(i + 1) % 3];
        const bool sIn = s.z <= top;
        if (sIn)
            p[n++] = s;
        if (sIn != (e.z <= top)) {
            glm::dvec3 q = s + (e - s) * ((top - s.z) / (e.z - s.z));
            q.z = top;
            p[n++] = q;
        }
    }
    for (std::size_t k = 1; k + 1 < n; ++k)
        out.insert(out.end(), {p[0], p[k], p[k + 1]});
}

// The points of the lid's grid on the top plane, and for each whether the
// model holds it (an odd count of faces above it).
struct LidGrid
{
    double x0 = 0.0, y0 = 0.0, step = 0.0;
    long nx = 0, ny = 0;
    std::vector<std::uint8_t> inside;

    double x(long i) const { return x0 + step * static_cast<double>(i); }
    double y(long j) const { return y0 + step * static_cast<double>(j); }
    bool at(long i, long j) const { return inside[static_cast<std::size_t>(j * nx + i)] != 0; }
};

LidGrid lidGrid(const std::vector<std::array<glm::dvec3, 3>>& above, double top, double cell)
{
    LidGrid grid;
    glm::dvec3 low(1e300), high(-1e300);
    for (const auto& t : above)
        for (const glm::dvec3& p : t) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    const double width = high.x - low.x;
    const double depth = high.y - low.y;
    grid.step = std::max({cell, std::sqrt(width * depth / 4.0e6), 1e-6});
    // Points off any round coordinate, so that none falls on a shared edge
    // of a model drawn on round numbers and is counted twice.
    constexpr double kOffset = 0.318309886;
    grid.x0 = low.x + kOffset * grid.step;
    grid.y0 = low.y + kOffset * grid.step;
    grid.nx = static_cast<long>(std::floor((high.x - grid.x0) / grid.step)) + 1;
    grid.ny = static_cast<long>(std::floor((high.y - grid.y0) / grid.step)) + 1;
    if (grid.nx < 2 || grid.ny < 2)
        return grid;
    grid.inside.assign(static_cast<std::size_t>(grid.nx * grid.ny), 0);
    // Only points strictly inside a face's plan count, so that a point on
    // the edge two faces share is not counted twice.
    const geometry::RasterGrid<double> points{grid.x0, grid.y0, grid.step, grid.nx, grid.ny, 0.0};
    geometry::RasterRule<double> strict;
    strict.flat = 1e-12; // standing on edge in plan: no point lies under it
    for (const auto& t : above) {
        const auto flip = [&](long i, long j, const geometry::RasterWeight<double>& at) {
            if (at.height(t[0], t[1], t[2]) > top)
                grid.inside[static_cast<std::size_t>(j * grid.nx + i)] ^= 1;
        };
        geometry::rasterTriangle(t[0], t[1], t[2], points, strict, flip);
    }
    return grid;
}

// The lid: each row's runs of cells whose four corners the model holds,
// two triangles a run.
void appendLid(const LidGrid& grid, double top, std::vector<glm::dvec3>& out)
{
    for (long j = 0; j + 1 < grid.ny; ++j) {
        long i = 0;
        while (i + 1 < grid.nx) {
            const auto cellIn = [&](long k) {
                return grid.at(k, j) && grid.at(k + 1, j) && grid.at(k, j + 1) &&
                       grid.at(k + 1, j + 1);
            };
            if (!cellIn(i)) {
                ++i;
                continue;
            }
            long end = i + 1;
            while (end + 1 < grid.nx && cellIn(end))
                ++end;
            const glm::dvec3 p00(grid.x(i), grid.y(j), top), p10(grid.x(end), grid.y(j), top),
                p01(grid.x(i), grid.y(j + 1), top), p11(grid.x(end), grid.y(j + 1), top);
            out.insert(out.end(), {p00, p10, p11, p00, p11, p01});
            i = end;
        }
    }
}

} // namespace

std::vector<glm::dvec3> partUnderTop(const std::vector<glm::dvec3>& corners, double top,
                                     double cell)
{
    std::vector<glm::dvec3> out;
    std::vector<std::array<glm::dvec3, 3>> above;
    out.reserve(corners.size());
    for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
        const std::array<glm::dvec3, 3> t{corners[k], corners[k + 1], corners[k + 2]};
        if (!finite(t[0]) || !finite(t[1]) || !finite(t[2]))
            continue;
        if (std::max({t[0].z, t[1].z, t[2].z}) > top)
            above.push_back(t);
        appendBelow(t, top, out);
    }
    if (above.empty() || !std::isfinite(top) || !(cell > 0.0))
        return out;
    appendLid(lidGrid(above, top, cell), top, out);
    return out;
}

} // namespace tridexel

/*
 * Buckets triangles by their x and y boxes into square cells kept in one flat index array, and
 * answers box queries from it. The build settles a cell size, counts the entries of the cells,
 * turns the counts into start offsets and then fills in the indices. The query maps its box
 * through the same clampCell with the same origin and size, so a triangle box and a query box that
 * overlap share a cell. The grid holds positions in the triangle list, not triangles, so a query
 * needs the list the grid was built from, in the same order.
 */
#include "toolpath/special/slicepath/XyAabbGrid.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Both ends are inclusive: a triangle inside one cell has c0 == c1 and r0 == r1, and counts as one
// cell, not none.
struct CellRange
{
    int c0, c1, r0, r1;
};

int clampCell(float value, int count)
{
    // Floors outside the integers (huge or not a number) clamp to the edges.
    const float cell = std::floor(value);
    // The negated comparison is also true for a value that is not a number, which a plain cell <=
    // 0.0f would let through.
    if (!(cell > 0.0f))
        return 0;
    // Compared while still a float, because converting a float outside the range of int is
    // undefined. With a count of 7, a cell of 5 is converted below, while 6 or 1e20 returns 6
    // here.
    if (cell >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(cell);
}

// Uses the triangle's box, not its shape, so a long diagonal triangle is also listed in cells it
// does not touch. The lists are therefore candidates for a finer test.
CellRange cellsOf(const Triangle_CL& t, const glm::vec2& origin, float size, int nx, int ny)
{
    const float x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
    const float y0 = std::min({t.a.y, t.b.y, t.c.y}), y1 = std::max({t.a.y, t.b.y, t.c.y});
    return {clampCell((x0 - origin.x) / size, nx), clampCell((x1 - origin.x) / size, nx),
            clampCell((y0 - origin.y) / size, ny), clampCell((y1 - origin.y) / size, ny)};
}

} // namespace

XyGridHost buildXyAabbGrid(const std::vector<Triangle_CL>& triangles, float cellSize)
{
    XyGridHost grid;
    // Without a vertex, lo and hi would keep their starting extremes and give no usable extent.
    // The returned grid has nx and ny at 0, which gridCandidates answers with an empty list.
    if (triangles.empty())
        return grid;
    glm::vec2 lo(3.402823466e+38f), hi(-3.402823466e+38f);
    for (const Triangle_CL& t : triangles)
        for (const Point_CL& p : {t.a, t.b, t.c}) {
            lo = glm::min(lo, glm::vec2(p.x, p.y));
            hi = glm::max(hi, glm::vec2(p.x, p.y));
        }
    const glm::vec2 extent = hi - lo;
    const float count = static_cast<float>(triangles.size());
    // The area counts as at least 1, which avoids a division by zero for triangles that form a
    // line in x and y, and keeps a tiny patch from looking dense. For example, 3000 triangles over
    // 10 by 10 give a density of 30 and a cell of 1.5.
    const float density = count / std::max(1.0f, extent.x * extent.y);
    float size = density > 80.0f ? 1.0f : density > 20.0f ? 1.5f : cellSize;
    // The density choices are already larger, so this only acts on the caller's cellSize; a zero
    // or negative one becomes 0.5 before anything is divided by it.
    size = std::max(size, 0.5f);

    // Cell counts beyond this would not fit the index type; such a model
    // gets coarser cells instead.
    constexpr float kMaxCellsPerSide = 1 << 15;
    // Only the doublings made because triangles cover too many cells count towards the limit of
    // five, not those of the inner loop. Origin and cell counts depend on the size, so they are
    // worked out again on every pass.
    for (int doublings = 0;; ++doublings) {
        // An extent of 100000 with cells of 1 goes to 2 (50000 cells) and then 4 (25000 cells),
        // which is within 32768.
        while (extent.x / size > kMaxCellsPerSide || extent.y / size > kMaxCellsPerSide)
            size *= 2.0f;
        grid.cellSize = size;
        // Moving the origin back by one cell puts the lowest vertex in column 1. With lo.x = 0, an
        // extent of 10 and a size of 2, the origin is -2 and nx is 5 + 2 = 7; a vertex at x = 10
        // falls in column 6, the last.
        grid.origin = lo - glm::vec2(size);
        grid.nx = std::max(1, static_cast<int>(std::ceil(extent.x / size)) + 2);
        grid.ny = std::max(1, static_cast<int>(std::ceil(extent.y / size)) + 2);
        double covered = 0.0;
        // A trial run of the listing that only adds up the cells: 100 triangles covering 1300
        // cells average 13, so the size doubles and the loop starts over.
        for (const Triangle_CL& t : triangles) {
            const CellRange r = cellsOf(t, grid.origin, size, grid.nx, grid.ny);
            covered += static_cast<double>(r.c1 - r.c0 + 1) * (r.r1 - r.r0 + 1);
        }
        if (covered / std::max(1.0, static_cast<double>(count)) > 12.0 && doublings < 5) {
            size *= 2.0f;
            continue;
        }
        break;
    }

    const std::size_t cells = static_cast<std::size_t>(grid.nx) * grid.ny;
    std::vector<int> entries(cells, 0);
    // The ranges are kept so that the fill below visits exactly the cells counted here; a mismatch
    // would write into a neighbouring cell's entries.
    std::vector<CellRange> ranges;
    ranges.reserve(triangles.size());
    for (const Triangle_CL& t : triangles) {
        ranges.push_back(cellsOf(t, grid.origin, grid.cellSize, grid.nx, grid.ny));
        const CellRange& r = ranges.back();
        for (int row = r.r0; row <= r.r1; ++row)
            for (int col = r.c0; col <= r.c1; ++col)
                ++entries[static_cast<std::size_t>(col) + static_cast<std::size_t>(grid.nx) * row];
    }
    // One element more than there are cells, so the last cell has an end too and cellStart[cells]
    // is the total. Counts of 2, 0 and 3 give starts 0, 2, 2, 5; the middle cell is empty because
    // its start equals its end.
    grid.cellStart.assign(cells + 1, 0);
    for (std::size_t k = 0; k < cells; ++k)
        grid.cellStart[k + 1] = grid.cellStart[k] + entries[k];
    grid.triIndices.assign(static_cast<std::size_t>(grid.cellStart[cells]), 0);
    // A separate write position for each cell, since advancing cellStart itself would destroy the
    // offsets the query reads.
    std::vector<int> next(grid.cellStart.begin(), grid.cellStart.end() - 1);
    // Going through the triangles in list order is what leaves the indices within a cell
    // ascending.
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const CellRange& r = ranges[i];
        for (int row = r.r0; row <= r.r1; ++row)
            for (int col = r.c0; col <= r.c1; ++col)
                grid.triIndices[static_cast<std::size_t>(
                    next[static_cast<std::size_t>(col) +
                         static_cast<std::size_t>(grid.nx) * row]++)] = static_cast<int>(i);
    }
    return grid;
}

std::vector<Triangle_CL> gridCandidates(const XyGridHost& grid,
                                        const std::vector<Triangle_CL>& triangles, float minX,
                                        float minY, float maxX, float maxY)
{
    std::vector<Triangle_CL> candidates;
    candidates.reserve(256);
    // The loop below reads cellStart[k + 1] for cells up to nx * ny - 1, so the array must hold at
    // least nx * ny + 1 offsets.
    if (grid.nx < 1 || grid.ny < 1 || triangles.empty() ||
        grid.cellStart.size() < static_cast<std::size_t>(grid.nx) * grid.ny + 1)
        return candidates;
    // A box beyond the grid clamps to the edge cells rather than giving nothing, so triangles that
    // lie outside the box can be returned. A box whose low cell comes after its high cell skips
    // the loops and returns none.
    const int c0 = clampCell((minX - grid.origin.x) / grid.cellSize, grid.nx);
    const int c1 = clampCell((maxX - grid.origin.x) / grid.cellSize, grid.nx);
    const int r0 = clampCell((minY - grid.origin.y) / grid.cellSize, grid.ny);
    const int r1 = clampCell((maxY - grid.origin.y) / grid.cellSize, grid.ny);
    // A triangle covering two columns and two rows is listed four times; the first meeting adds it
    // and the flag drops the other three. The flags are set up anew on every call, at a cost that
    // grows with the whole list.
    std::vector<bool> taken(triangles.size(), false);
    for (int row = r0; row <= r1; ++row)
        for (int col = c0; col <= c1; ++col) {
            const std::size_t k =
                static_cast<std::size_t>(col) + static_cast<std::size_t>(grid.nx) * row;
            for (int e = grid.cellStart[k]; e < grid.cellStart[k + 1]; ++e) {
                const int index = grid.triIndices[static_cast<std::size_t>(e)];
                // Indices outside the list are passed over, so a list shorter than the one the
                // grid was built from is not read past its end.
                if (index < 0 || static_cast<std::size_t>(index) >= triangles.size() ||
                    taken[static_cast<std::size_t>(index)])
                    continue;
                taken[static_cast<std::size_t>(index)] = true;
                // The triangle is copied without its index, so the caller cannot trace a candidate
                // back to its place in the list.
                candidates.push_back(triangles[static_cast<std::size_t>(index)]);
            }
        }
    return candidates;
}

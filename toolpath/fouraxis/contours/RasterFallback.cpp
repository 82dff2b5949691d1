/*
 * Judges whether a layer's slice edges are too broken to use, and can rebuild a layer's outer
 * loops from the triangles near its height. SliceLayerDamaged counts loose ends and vertices whose
 * incoming and outgoing edges differ. RasterFallbackLoops paints the triangles' x-y shadows on a
 * grid, closes small gaps, floods the outside from the border and traces the cells that touch it,
 * leaving ChainClosedLoops to join the edges. The two functions share no state.
 */
#include "toolpath/fouraxis/contours/RasterFallback.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace FourAxisContours {

namespace {

constexpr std::size_t kMaxRasterCells = 30000000;

// Window sums over a byte grid through a summed-area table.
struct WindowSums
{
    int w = 0, h = 0;
    // Entry (x, y) sums the cells in columns below x and rows below y. The extra zero row and
    // column spare the border special cases, and a window costs four reads whatever its radius.
    std::vector<std::int32_t> table; // (w + 1) x (h + 1)
    WindowSums(const std::vector<std::uint8_t>& grid, int width, int height)
        : w(width), h(height), table(std::size_t(width + 1) * std::size_t(height + 1), 0)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x + 1, y + 1) =
                    grid[std::size_t(x + y * w)] + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
    std::int32_t& at(int x, int y) { return table[std::size_t(x + y * (w + 1))]; }
    // Sum and cell count of the window of radius r around (x, y), clipped.
    std::pair<std::int32_t, std::int32_t> window(int x, int y, int r)
    {
        // Near the border the window shrinks, and the returned count shrinks with it: radius 2
        // around (0, 0) covers 3 x 3 = 9 cells on a large enough grid, not 25.
        const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
        const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
        const std::int32_t sum = at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
        return {sum, (x1 - x0 + 1) * (y1 - y0 + 1)};
    }
};

} // namespace

bool SliceLayerDamaged(std::size_t vertexCount, const std::vector<SliceEdge>& edges)
{
    // Edge ends index these arrays directly, so each must be below vertexCount.
    std::vector<std::uint32_t> total(vertexCount, 0), out(vertexCount, 0), in(vertexCount, 0);
    for (const SliceEdge& e : edges) {
        ++total[e.first];
        ++total[e.second];
        ++out[e.first];
        ++in[e.second];
    }
    std::size_t dangling = 0, unbalanced = 0;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        dangling += total[v] == 1 ? 1 : 0;
        unbalanced += in[v] != out[v] ? 1 : 0;
    }
    // Without a loose end the layer passes, however many vertices are unbalanced.
    if (dangling == 0)
        return false;
    const float ends = edges.empty() ? 1.0f : 2.0f * float(edges.size());
    const float vertices = vertexCount == 0 ? 1.0f : float(vertexCount);
    // Four loose ends always condemn the layer; the shares decide for fewer. One loose end exceeds
    // 0.002 of the ends when there are fewer than 250 edges, since 250 edges have 500 ends.
    return dangling > 3 || float(dangling) / ends > 0.002f || float(unbalanced) / vertices > 0.002f;
}

std::vector<SliceLoop> RasterFallbackLoops(float h, float spacing,
                                           const std::vector<std::array<glm::vec3, 3>>& triangles)
{
    const float half = 0.5f * spacing;
    std::vector<const std::array<glm::vec3, 3>*> slab;
    float xmin = 3.4028235e38f, ymin = 3.4028235e38f, xmax = -3.4028235e38f, ymax = -3.4028235e38f;
    for (const auto& t : triangles) {
        // Keeps triangles that touch the slab of one spacing centred on h: for h 10 and spacing
        // 0.5, z from 9.75 to 10.25, limits included.
        const float zLow = std::min({t[0].z, t[1].z, t[2].z});
        const float zHigh = std::max({t[0].z, t[1].z, t[2].z});
        if (zHigh < h - half || zLow > h + half)
            continue;
        slab.push_back(&t);
        for (const glm::vec3& p : t) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    }
    if (slab.empty() || !(xmax > xmin) || !(ymax > ymin))
        return {};
    const double dx = double(xmax) - xmin, dy = double(ymax) - ymin;
    // Cells measure 0.05 unless the longer side would then need more than 4096 of them. A side of
    // 100 gives 2000 cells, and one of 819.2 raises the cell size to 0.2.
    const double c = std::max({0.05, dx / 4096.0, dy / 4096.0});
    // The origin lies one cell outside the box, and the two added columns and rows leave a margin
    // on both sides. With at most about 4098 cells a side, the grid stays near 16.8 million cells,
    // under the limit.
    const double ox = xmin - c, oy = ymin - c;
    const auto nx = std::int64_t(std::ceil(dx / c)), ny = std::int64_t(std::ceil(dy / c));
    const std::int64_t W64 = nx + 2, H64 = ny + 2;
    if (std::size_t(W64) * std::size_t(H64) > kMaxRasterCells)
        return {};
    const int W = int(W64), H = int(H64);
    std::vector<std::uint8_t> raster(std::size_t(W) * std::size_t(H), 0);

    for (const auto* tp : slab) {
        const auto& t = *tp;
        const double x0 = t[0].x, y0 = t[0].y, x1 = t[1].x, y1 = t[1].y, x2 = t[2].x, y2 = t[2].y;
        // A triangle seen edge-on has no area in x-y. If it went on with all three corners at one
        // point, every edge value would be 0 and every cell in its range would be painted.
        if (std::fabs((x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0)) < 1e-10)
            continue;
        const double tminx = std::min({x0, x1, x2}), tmaxx = std::max({x0, x1, x2});
        const double tminy = std::min({y0, y1, y2}), tmaxy = std::max({y0, y1, y2});
        // The range is one cell wider than the triangle's box on each side, then clamped to the
        // grid, so the writes below stay inside the raster.
        const auto colFrom =
            std::max<std::int64_t>(std::int64_t(std::floor((tminx - ox) / c)), 1) - 1;
        const auto colTo =
            std::min<std::int64_t>(std::int64_t(std::ceil((tmaxx - ox) / c)) + 1, nx + 1);
        const auto rowFrom =
            std::max<std::int64_t>(std::int64_t(std::floor((tminy - oy) / c)), 1) - 1;
        const auto rowTo =
            std::min<std::int64_t>(std::int64_t(std::ceil((tmaxy - oy) / c)) + 1, ny + 1);
        const auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        };
        for (std::int64_t y = rowFrom; y <= rowTo; ++y) {
            for (std::int64_t x = colFrom; x <= colTo; ++x) {
                const double px = ox + (double(x) + 0.5) * c, py = oy + (double(y) + 0.5) * c;
                const double e0 = edge(x0, y0, x1, y1, px, py);
                const double e1 = edge(x1, y1, x2, y2, px, py);
                const double e2 = edge(x2, y2, x0, y0, px, py);
                // Either winding is accepted, as the triangles may face up or down. The tolerance
                // lets a cell centre on an edge shared by two triangles count as covered.
                if ((e0 >= -1e-6 && e1 >= -1e-6 && e2 >= -1e-6) ||
                    (e0 <= 1e-6 && e1 <= 1e-6 && e2 <= 1e-6))
                    raster[std::size_t(x + y * W)] = 1;
            }
        }
    }

    // Closing: dilation, then erosion of the dilated grid.
    const int r = int(std::ceil(0.75 / c));
    // The radius is 0.75 in model units rounded up to cells, 15 cells at size 0.05. Straight gaps
    // up to twice that, 30 cells or 1.5 units, are bridged, and the erosion then takes the outward
    // growth back.
    std::vector<std::uint8_t> dilated(raster.size(), 0);
    {
        WindowSums sums(raster, W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                dilated[std::size_t(x + y * W)] = sums.window(x, y, r).first > 0 ? 1 : 0;
    }
    {
        WindowSums sums(dilated, W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto [sum, cells] = sums.window(x, y, r);
                // Overwriting raster is possible because the sums were taken from dilated
                // beforehand. Comparing with the clipped cell count stops the grid's border from
                // eroding shapes by itself.
                raster[std::size_t(x + y * W)] = sum == cells ? 1 : 0;
            }
    }

    // Empty cells 4-connected to the border are outside; holes stay inside.
    std::vector<std::uint8_t> outside(raster.size(), 0);
    std::deque<std::size_t> queue;
    const auto mark = [&](int x, int y) {
        const std::size_t i = std::size_t(x + y * W);
        if (raster[i] || outside[i])
            return;
        // A cell is marked when queued, not when taken out, so none enters the queue twice.
        outside[i] = 1;
        queue.push_back(i);
    };
    for (int x = 0; x < W; ++x) {
        mark(x, 0);
        mark(x, H - 1);
    }
    for (int y = 1; y + 1 < H; ++y) {
        mark(0, y);
        mark(W - 1, y);
    }
    while (!queue.empty()) {
        const std::size_t i = queue.front();
        queue.pop_front();
        const int x = int(i % std::size_t(W)), y = int(i / std::size_t(W));
        if (x > 0)
            mark(x - 1, y);
        if (x + 1 < W)
            mark(x + 1, y);
        if (y > 0)
            mark(x, y - 1);
        if (y + 1 < H)
            mark(x, y + 1);
    }

    std::vector<glm::vec3> corners;
    std::unordered_map<std::uint64_t, std::uint32_t> cornerIds;
    std::vector<SliceEdge> edges;
    std::unordered_set<std::uint64_t> seenEdges;
    const auto cornerId = [&](int x, int y) {
        // Grid corners are identified by their integer position, not by rounded coordinates, so
        // neighbouring cells get the same vertex number and their edges can be chained.
        const std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
        const auto [it, added] = cornerIds.emplace(key, std::uint32_t(corners.size()));
        if (added)
            corners.emplace_back(float(ox + x * c), float(oy + y * c), h);
        return it->second;
    };
    const auto addEdge = [&](int ax, int ay, int bx, int by) {
        const std::uint32_t a = cornerId(ax, ay), b = cornerId(bx, by);
        if (seenEdges.insert((std::uint64_t(a) << 32) | b).second)
            edges.emplace_back(a, b);
    };
    const auto isOutside = [&](int x, int y) { return outside[std::size_t(x + y * W)] != 0; };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Each side of a filled cell that faces the outside or the grid's end gives one edge,
            // directed with the cell on its left. A lone cell (2, 3) yields (2, 3), (3, 3), (3,
            // 4), (2, 4) and back, counter-clockwise in x-y. A side facing an enclosed empty cell
            // gives no edge, so holes leave no loop.
            if (!raster[std::size_t(x + y * W)])
                continue;
            if (y == 0 || isOutside(x, y - 1))
                addEdge(x, y, x + 1, y);
            if (x + 1 == W || isOutside(x + 1, y))
                addEdge(x + 1, y, x + 1, y + 1);
            if (y + 1 == H || isOutside(x, y + 1))
                addEdge(x + 1, y + 1, x, y + 1);
            if (x == 0 || isOutside(x - 1, y))
                addEdge(x, y + 1, x, y);
        }
    }
    if (edges.empty())
        return {};
    return ChainClosedLoops(corners, edges);
}

} // namespace FourAxisContours

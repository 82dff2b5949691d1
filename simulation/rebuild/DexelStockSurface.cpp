/*
 * Derives the outer skin of a column map as rectangles and packs them into an indexed mesh.
 * Extraction walks the columns once, collecting exposed interval ends by height level and emitting
 * one wall per exposed side stretch. The levels are then merged into larger rectangles through a
 * shared cell mask, and the walls are joined along their planes. Heights and wall planes are
 * snapped to integer multiples of one tolerance, so grouping compares integers rather than floats.
 * The entry points that take a map check its shape first, since the indexing behind them relies on
 * it.
 */
#include "simulation/rebuild/DexelStockSurface.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace cutsim {

namespace {

using LevelMap = std::map<std::int64_t, std::vector<std::uint64_t>>;
// kind (0: constant X, 1: constant Y), plane, low, high, side.
using WallKey = std::tuple<std::int32_t, std::int64_t, std::int64_t, std::int64_t, std::int32_t>;

// Signed coordinates let a caller ask for column -1 at the border. A position outside the map and
// an empty column both give null, so the caller sees either as open air and exposes the full side.
const Dexel* columnAt(const DexelMap& map, std::int64_t ix, std::int64_t iy)
{
    if (ix < 0 || iy < 0 || ix >= static_cast<std::int64_t>(map.nx) ||
        iy >= static_cast<std::int64_t>(map.ny))
        return nullptr;
    const Dexel& column =
        map.dexels[static_cast<std::size_t>(iy) * map.nx + static_cast<std::size_t>(ix)];
    return column.count < 1 ? nullptr : &column;
}

float squaredLength(const glm::vec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// The walls of one interval on one side of its cell.
void appendWalls(std::vector<SurfaceQuad>& out, const DexelSegment& s, const Dexel* neighbour,
                 float tol, int side, float x0, float y0, float x1, float y1)
{
    const float lo = s.zMin, hi = s.zMax;
    std::vector<ZInterval> exposed;
    if (!neighbour) {
        exposed.emplace_back(lo, hi);
    } else {
        // One neighbour interval covering the whole side within the tolerance leaves no wall, so
        // the subtraction is skipped.
        for (int k = 0; k < neighbour->count; ++k) {
            const DexelSegment& n = neighbour->segments[static_cast<std::size_t>(k)];
            if (n.zMin <= lo + tol && n.zMax >= hi - tol)
                return;
        }
        exposed = SubtractIntervals({lo, hi}, *neighbour, tol);
    }
    // Slivers are dropped here: the first two edges of a quad are its height and its width in one
    // order or the other, so testing both covers each dimension. Squared lengths need a squared
    // tolerance.
    const float tol2 = tol * tol;
    for (const ZInterval& e : exposed) {
        const float a = e.first, b = e.second;
        SurfaceQuad q;
        switch (side) {
        case 0: // left, facing -X
            q.corners = {{{x0, y0, a}, {x0, y0, b}, {x0, y1, b}, {x0, y1, a}}};
            break;
        case 1: // right, facing +X
            q.corners = {{{x1, y0, a}, {x1, y1, a}, {x1, y1, b}, {x1, y0, b}}};
            break;
        case 2: // front, facing -Y
            q.corners = {{{x0, y0, a}, {x1, y0, a}, {x1, y0, b}, {x0, y0, b}}};
            break;
        default: // back, facing +Y
            q.corners = {{{x0, y1, a}, {x0, y1, b}, {x1, y1, b}, {x1, y1, a}}};
            break;
        }
        if (squaredLength(q.corners[1] - q.corners[0]) > tol2 &&
            squaredLength(q.corners[2] - q.corners[1]) > tol2)
            out.push_back(q);
    }
}

// Covers the listed cells with rectangles by a row scan: from the first marked cell it grows
// right, then adds rows while the full width stays marked. With nx = 4 and cells 0, 1, 4 and 5,
// the scan starts at row 0, column 0, reaches end = 2 and last = 2, and emits one 2 by 2
// rectangle. A repeated index marks the same byte again and changes nothing.
void appendLevelFaces(std::vector<SurfaceQuad>& out, float z,
                      const std::vector<std::uint64_t>& indices, const DexelMap& map, bool upward,
                      std::vector<std::uint8_t>& mask)
{
    const std::uint64_t nx = map.nx, ny = map.ny;
    const std::uint64_t cells = nx * ny;
    // The mask comes in all zero and leaves so, as the scan clears every
    // byte it set; only the rows the level touches are scanned.
    std::uint64_t firstRow = ny, lastRow = 0;
    for (std::uint64_t index : indices) {
        if (index >= cells)
            continue;
        mask[index] = 1;
        firstRow = std::min(firstRow, index / nx);
        lastRow = std::max(lastRow, index / nx);
    }
    // With no usable index firstRow stays at ny and the loop is not entered.
    for (std::uint64_t i = firstRow; i <= lastRow && i < ny; ++i) {
        for (std::uint64_t j = 0; j < nx; ++j) {
            if (!mask[i * nx + j])
                continue;
            std::uint64_t end = j + 1;
            while (end < nx && mask[i * nx + end])
                ++end;
            std::uint64_t last = i + 1;
            while (last < ny &&
                   std::all_of(mask.begin() + static_cast<std::ptrdiff_t>(last * nx + j),
                               mask.begin() + static_cast<std::ptrdiff_t>(last * nx + end),
                               [](std::uint8_t b) { return b != 0; }))
                ++last;
            // Clearing before the scan moves on keeps a cell from being emitted twice and restores
            // the zero mask the next level expects.
            for (std::uint64_t r = i; r < last; ++r)
                std::fill(mask.begin() + static_cast<std::ptrdiff_t>(r * nx + j),
                          mask.begin() + static_cast<std::ptrdiff_t>(r * nx + end), 0);
            // Cell j spans j to j + 1 cell sizes from the minimum, so the exclusive ends give the
            // far edges directly.
            const float X0 = map.minX + static_cast<float>(j) * map.cellSize;
            const float X1 = map.minX + static_cast<float>(end) * map.cellSize;
            const float Y0 = map.minY + static_cast<float>(i) * map.cellSize;
            const float Y1 = map.minY + static_cast<float>(last) * map.cellSize;
            SurfaceQuad q;
            // The corner order sets the facing: counter-clockwise seen from above for a top,
            // reversed for a bottom.
            if (upward)
                q.corners = {{{X0, Y0, z}, {X1, Y0, z}, {X1, Y1, z}, {X0, Y1, z}}};
            else
                q.corners = {{{X0, Y0, z}, {X0, Y1, z}, {X1, Y1, z}, {X1, Y0, z}}};
            out.push_back(q);
        }
    }
}

} // namespace

bool IsWellFormedDexelMap(const DexelMap& map)
{
    if (map.nx == 0 || map.ny == 0 || map.dexels.empty())
        return false;
    // The division comes first because nx * ny could wrap around and match a short column list by
    // accident.
    if (map.nx > std::numeric_limits<std::uint64_t>::max() / map.ny ||
        map.dexels.size() != map.nx * map.ny)
        return false;
    return std::all_of(map.dexels.begin(), map.dexels.end(),
                       [](const Dexel& d) { return d.count >= 0 && d.count <= kMaxDexelSegments; });
}

// A cell size of 0.5 gives 0.00005, while 0.005 would give 0.0000005 and is raised to the floor of
// 0.000001.
float DexelSurfaceTolerance(float cellSize)
{
    return std::max(1e-6f, cellSize * 1e-4f);
}

std::int64_t DexelLevelKey(float z, float tol)
{
    return static_cast<std::int64_t>(std::llround(z / tol));
}

// Each column segment cuts whatever pieces are left, so the segments need not be sorted. From [0,
// 10], the segment [2, 4] leaves [0, 2] and [4, 10]; then [6, 8] splits the second, giving [0, 2],
// [4, 6] and [8, 10].
std::vector<ZInterval> SubtractIntervals(const ZInterval& interval, const Dexel& column, float tol)
{
    std::vector<ZInterval> list{interval};
    const int count = std::clamp(column.count, 0, kMaxDexelSegments);
    for (int k = 0; k < count && !list.empty(); ++k) {
        const float d = column.segments[static_cast<std::size_t>(k)].zMin;
        const float e = column.segments[static_cast<std::size_t>(k)].zMax;
        std::vector<ZInterval> next;
        for (const ZInterval& h : list) {
            // A segment that misses the piece, or overlaps it by no more than the tolerance,
            // leaves it whole.
            if (e <= h.first + tol || d >= h.second - tol) {
                next.push_back(h);
                continue;
            }
            // A remainder no longer than the tolerance is dropped on either side, so rounding
            // noise makes no new pieces.
            if (d > h.first + tol)
                next.emplace_back(h.first, std::min(h.second, d));
            if (e < h.second - tol)
                next.emplace_back(std::max(h.first, e), h.second);
        }
        list = std::move(next);
    }
    return list;
}

std::vector<SurfaceQuad> EmitLevelFaces(float z, const std::vector<std::uint64_t>& indices,
                                        const DexelMap& map, bool upward)
{
    std::vector<SurfaceQuad> out;
    if (!IsWellFormedDexelMap(map))
        return out;
    // This call has a mask of its own; full extraction reuses one across levels to avoid an
    // allocation for each.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(map.nx * map.ny), 0);
    appendLevelFaces(out, z, indices, map, upward, mask);
    return out;
}

std::vector<SurfaceQuad> ExtractDexelQuads(const DexelMap& map, float tol)
{
    std::vector<SurfaceQuad> quads;
    if (!IsWellFormedDexelMap(map))
        return quads;
    // Written as a negation so that NaN also selects the automatic tolerance.
    if (!(tol > 0.0f))
        tol = DexelSurfaceTolerance(map.cellSize);
    LevelMap bottoms, tops;
    const float cell = map.cellSize;
    for (std::uint64_t iy = 0; iy < map.ny; ++iy) {
        for (std::uint64_t ix = 0; ix < map.nx; ++ix) {
            const std::uint64_t index = iy * map.nx + ix;
            const Dexel& column = map.dexels[static_cast<std::size_t>(index)];
            if (column.count < 1)
                continue;
            const float x0 = map.minX + static_cast<float>(ix) * cell;
            const float y0 = map.minY + static_cast<float>(iy) * cell;
            const float x1 = x0 + cell, y1 = y0 + cell;
            const auto sx = static_cast<std::int64_t>(ix), sy = static_cast<std::int64_t>(iy);
            // The order left, right, front, back must match the side numbers 0 to 3 in
            // appendWalls.
            const Dexel* neighbours[4] = {columnAt(map, sx - 1, sy), columnAt(map, sx + 1, sy),
                                          columnAt(map, sx, sy - 1), columnAt(map, sx, sy + 1)};
            for (int s = 0; s < column.count; ++s) {
                const DexelSegment& seg = column.segments[static_cast<std::size_t>(s)];
                const float lo = seg.zMin, hi = seg.zMax;
                // Intervals no thicker than the tolerance produce neither faces nor walls.
                if (!(hi - lo > tol))
                    continue;
                // An end is hidden when another interval of the same column meets it. For [0, 2]
                // and [2, 5], the top of the first and the bottom of the second are both dropped,
                // so no internal face appears at 2.
                bool bottomExposed = true, topExposed = true;
                for (int j = 0; j < column.count; ++j) {
                    if (j == s)
                        continue;
                    const DexelSegment& other = column.segments[static_cast<std::size_t>(j)];
                    if (!(std::fabs(other.zMax - lo) > tol))
                        bottomExposed = false;
                    if (!(std::fabs(other.zMin - hi) > tol))
                        topExposed = false;
                }
                if (bottomExposed)
                    bottoms[DexelLevelKey(lo, tol)].push_back(index);
                if (topExposed)
                    tops[DexelLevelKey(hi, tol)].push_back(index);
                for (int side = 0; side < 4; ++side)
                    appendWalls(quads, seg, neighbours[side], tol, side, x0, y0, x1, y1);
            }
        }
    }
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(map.nx * map.ny), 0);
    // The face height is rebuilt from the key, so cells grouped in one level lie exactly in one
    // plane. The map's ordering makes levels come out from low to high.
    for (const auto& [key, indices] : bottoms)
        appendLevelFaces(quads, static_cast<float>(key) * tol, indices, map, false, mask);
    for (const auto& [key, indices] : tops)
        appendLevelFaces(quads, static_cast<float>(key) * tol, indices, map, true, mask);
    // The walls were collected before the horizontal faces; merging passes the latter through and
    // appends the walls after them.
    return MergeWallQuads(quads, tol);
}

std::vector<SurfaceQuad> MergeWallQuads(const std::vector<SurfaceQuad>& quads, float tol)
{
    std::vector<SurfaceQuad> result;
    std::map<WallKey, std::vector<ZInterval>> walls;
    for (const SurfaceQuad& q : quads) {
        glm::vec3 mn = q.corners[0], mx = q.corners[0];
        for (const glm::vec3& c : q.corners) {
            mn = glm::min(mn, c);
            mx = glm::max(mx, c);
        }
        const glm::vec3 ext = mx - mn;
        const glm::vec3 &a = q.corners[0], &b = q.corners[1], &c = q.corners[2];
        // A quad flat in X with real extent in Y and Z is a wall of constant X; the next branch is
        // the same for constant Y.
        if (ext.x <= tol && ext.y > tol && ext.z > tol) {
            // This is the X component of the cross product of the first two edges. Its sign keeps
            // walls of opposite facing on the same plane from being merged. For a left wall it is
            // negative, giving side -1.
            const float n = (b.y - a.y) * (c.z - b.z) - (b.z - a.z) * (c.y - b.y);
            const std::int32_t side = n >= 0.0f ? 1 : -1;
            walls[{0, DexelLevelKey(mn.x, tol), DexelLevelKey(mn.z, tol), DexelLevelKey(mx.z, tol),
                   side}]
                .emplace_back(mn.y, mx.y);
        } else if (ext.x > tol && ext.y <= tol && ext.z > tol) {
            // Here it is the Y component, with the same sign rule.
            const float n = (b.z - a.z) * (c.x - b.x) - (b.x - a.x) * (c.z - b.z);
            const std::int32_t side = n >= 0.0f ? 1 : -1;
            walls[{1, DexelLevelKey(mn.y, tol), DexelLevelKey(mn.z, tol), DexelLevelKey(mx.z, tol),
                   side}]
                .emplace_back(mn.x, mx.x);
        } else {
            result.push_back(q);
        }
    }
    for (auto& [key, runs] : walls) {
        const auto [kind, plane, low, high, side] = key;
        const float p = static_cast<float>(plane) * tol;
        const float zlo = static_cast<float>(low) * tol;
        const float zhi = static_cast<float>(high) * tol;
        // The sweep below looks only at the following run, so it needs ascending starts.
        std::sort(runs.begin(), runs.end(),
                  [](const ZInterval& l, const ZInterval& r) { return l.first < r.first; });
        for (std::size_t i = 0; i < runs.size();) {
            const float start = runs[i].first;
            float end = runs[i].second;
            std::size_t next = i + 1;
            // Runs that touch or overlap are joined: [0, 1], [1, 2] and [4, 5] become [0, 2] and
            // [4, 5]. Taking the maximum keeps a contained run from shortening the result.
            while (next < runs.size() && runs[next].first <= end + tol) {
                end = std::max(end, runs[next].second);
                ++next;
            }
            i = next;
            SurfaceQuad q;
            // The corners are laid out again from the stored side, so each merged wall keeps the
            // facing of its parts.
            if (kind == 0 && side < 0)
                q.corners = {{{p, start, zlo}, {p, start, zhi}, {p, end, zhi}, {p, end, zlo}}};
            else if (kind == 0)
                q.corners = {{{p, start, zlo}, {p, end, zlo}, {p, end, zhi}, {p, start, zhi}}};
            else if (side < 0)
                q.corners = {{{start, p, zlo}, {end, p, zlo}, {end, p, zhi}, {start, p, zhi}}};
            else
                q.corners = {{{start, p, zlo}, {start, p, zhi}, {end, p, zhi}, {end, p, zlo}}};
            result.push_back(q);
        }
    }
    return result;
}

DexelSurfaceMesh BuildDexelSurface(const DexelMap& map)
{
    DexelSurfaceMesh mesh;
    if (!IsWellFormedDexelMap(map))
        return mesh;
    // A negative tolerance requests the automatic one.
    const std::vector<SurfaceQuad> quads = ExtractDexelQuads(map, -1.0f);
    const std::size_t n = quads.size();
    mesh.vertices.reserve(4 * n);
    mesh.quads.reserve(n);
    mesh.triangles.reserve(2 * n);
    for (const SurfaceQuad& q : quads) {
        // Each quad's indices start at the vertex count before its corners are added. The second
        // quad has b = 4 and gives triangles 4, 5, 6 and 4, 6, 7, which share a diagonal and keep
        // the quad's winding.
        const auto b = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), q.corners.begin(), q.corners.end());
        mesh.quads.push_back({b, b + 1, b + 2, b + 3});
        mesh.triangles.push_back({b, b + 1, b + 2});
        mesh.triangles.push_back({b, b + 2, b + 3});
    }
    return mesh;
}

} // namespace cutsim

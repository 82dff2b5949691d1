// Tile-by-tile NonZero union: clip each path to the tiles its box reaches,
// unite each tile on its own (in parallel), then join neighbouring blocks of
// tiles along their shared seam, halving the longer side of a block each step.
#include "geometry/TiledUnion.h"

#include "geometry/ContourConversion.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "geometry/clipper2/Clipper2Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace Utility {

namespace {

using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;
using Clipper2Lib::Point64;

// How far (in grid units) a vertex may lie from a seam and still count as
// on it: the union rounds its own intersection points by up to one unit.
constexpr int64_t kSeamTolerance = 4;
// Tiles per side at most, so that tiny budgets cannot ask for millions.
constexpr int64_t kMaxTilesPerSide = 1024;

struct TileBox
{
    int64_t minX = std::numeric_limits<int64_t>::max();
    int64_t minY = std::numeric_limits<int64_t>::max();
    int64_t maxX = std::numeric_limits<int64_t>::min();
    int64_t maxY = std::numeric_limits<int64_t>::min();

    void add(const Point64& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool inside(const TileBox& outer) const
    {
        return minX >= outer.minX && maxX <= outer.maxX && minY >= outer.minY && maxY <= outer.maxY;
    }
};

TileBox boxOfPath(const Path64& path)
{
    TileBox box;
    for (const Point64& p : path)
        box.add(p);
    return box;
}

// A vertex of a path being clipped, with the line its outgoing edge lies on:
// the original edge's end points, or a tile side. Crossing points are always
// computed from that line, never from an already clipped piece of it, so
// both tiles at a seam find the same point.
struct ClipVertex
{
    Point64 p;
    Point64 lineA;
    Point64 lineB;
};

// The point where the line through a and b meets x = x (or y = y when
// `vertical` is false), rounded half away from zero. The ends are ordered
// first, so the answer does not depend on the direction of the edge.
Point64 seamCrossing(Point64 a, Point64 b, int64_t at, bool vertical)
{
    if (b.x < a.x || (b.x == a.x && b.y < a.y))
        std::swap(a, b);
    if (vertical) {
        if (b.x == a.x)
            return Point64(at, a.y);
        const long double t = static_cast<long double>(at - a.x) / (b.x - a.x);
        return Point64(at, static_cast<int64_t>(std::llround(a.y + t * (b.y - a.y))));
    }
    if (b.y == a.y)
        return Point64(a.x, at);
    const long double t = static_cast<long double>(at - a.y) / (b.y - a.y);
    return Point64(static_cast<int64_t>(std::llround(a.x + t * (b.x - a.x))), at);
}

// One Sutherland-Hodgman step against the half-plane x >= at (`vertical`,
// `keepAbove`), x <= at, y >= at or y <= at. Inside that half-plane the
// winding number of the result equals the input's at every point.
std::vector<ClipVertex> clipHalfPlane(const std::vector<ClipVertex>& in, int64_t at, bool vertical,
                                      bool keepAbove)
{
    std::vector<ClipVertex> out;
    if (in.empty())
        return out;
    out.reserve(in.size() + 4);
    auto inside = [&](const Point64& p) {
        const int64_t v = vertical ? p.x : p.y;
        return keepAbove ? v >= at : v <= at;
    };
    const Point64 sideA = vertical ? Point64(at, 0) : Point64(0, at);
    const Point64 sideB = vertical ? Point64(at, 1) : Point64(1, at);
    for (std::size_t k = 0; k < in.size(); ++k) {
        const ClipVertex& s = in[k];
        const ClipVertex& e = in[(k + 1) % in.size()];
        const bool sIn = inside(s.p);
        const bool eIn = inside(e.p);
        if (sIn && eIn) {
            out.push_back(e);
        } else if (sIn) {
            out.push_back({seamCrossing(s.lineA, s.lineB, at, vertical), sideA, sideB});
        } else if (eIn) {
            out.push_back({seamCrossing(s.lineA, s.lineB, at, vertical), s.lineA, s.lineB});
            out.push_back(e);
        }
    }
    return out;
}

Path64 clipToBox(const Path64& path, const TileBox& box)
{
    std::vector<ClipVertex> ring;
    ring.reserve(path.size());
    for (std::size_t k = 0; k < path.size(); ++k) {
        const Point64& next = path[(k + 1) % path.size()];
        ring.push_back({path[k], path[k], next});
    }
    ring = clipHalfPlane(ring, box.minX, true, true);
    ring = clipHalfPlane(ring, box.maxX, true, false);
    ring = clipHalfPlane(ring, box.minY, false, true);
    ring = clipHalfPlane(ring, box.maxY, false, false);
    Path64 out;
    out.reserve(ring.size());
    for (const ClipVertex& v : ring)
        out.push_back(v.p);
    return out;
}

// `joinEdges` drops collinear points: with them kept, Clipper 1 leaves two
// rings that share a stretch of edge (as pieces on either side of a seam do)
// unmerged. Tiles keep them, as the one-shot union does.
Paths64 uniteNonZero(const Paths64& paths, bool joinEdges = false)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.PreserveCollinear(!joinEdges);
    clipper.AddSubject(paths);
    Paths64 solution;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
    return solution;
}

// Seam coordinates from lo to hi in `count` steps, strictly increasing.
std::vector<int64_t> seamCoordinates(int64_t lo, int64_t hi, int64_t count)
{
    std::vector<int64_t> seams(static_cast<std::size_t>(count) + 1);
    const long double span = static_cast<long double>(hi) - static_cast<long double>(lo);
    for (int64_t k = 0; k < count; ++k)
        seams[static_cast<std::size_t>(k)] =
            lo + static_cast<int64_t>(std::floor(span * static_cast<long double>(k) / count));
    seams.back() = hi;
    return seams;
}

// The first tile whose half-open span [seam k, seam k+1) holds v, and the
// last whose span (seam k, seam k+1] holds w: a path that only touches a seam
// adds nothing to the tile beyond it.
std::pair<int64_t, int64_t> tileSpan(const std::vector<int64_t>& seams, int64_t v, int64_t w)
{
    const int64_t count = static_cast<int64_t>(seams.size()) - 1;
    int64_t first = (std::upper_bound(seams.begin(), seams.end(), v) - seams.begin()) - 1;
    first = std::clamp<int64_t>(first, 0, count - 1);
    int64_t last = std::lower_bound(seams.begin() + 1, seams.end(), w) - (seams.begin() + 1);
    last = std::clamp<int64_t>(last, first, count - 1);
    return {first, last};
}

class TileGrid
{
public:
    TileGrid(const Paths64& paths, const TileBox& bounds, std::size_t vertexCount,
             std::size_t verticesPerTile)
        : m_boxes(paths.size())
    {
        for (std::size_t k = 0; k < paths.size(); ++k)
            if (paths[k].size() >= 3)
                m_boxes[k] = boxOfPath(paths[k]);
        const long double width = static_cast<long double>(bounds.maxX) - bounds.minX;
        const long double height = static_cast<long double>(bounds.maxY) - bounds.minY;
        const long double tiles = std::ceil(static_cast<long double>(vertexCount) /
                                            std::max<std::size_t>(1, verticesPerTile));
        m_columns = std::llround(std::sqrt(tiles * width / height));
        m_columns = std::clamp<int64_t>(
            m_columns, 1, std::min<int64_t>(kMaxTilesPerSide, bounds.maxX - bounds.minX));
        m_rows = static_cast<int64_t>(std::ceil(tiles / m_columns));
        m_rows = std::clamp<int64_t>(
            m_rows, 1, std::min<int64_t>(kMaxTilesPerSide, bounds.maxY - bounds.minY));
        // A path is cut once for every tile its box reaches: a grid so fine
        // that the cutting passes over four times the input is made coarser,
        // so that a few paths across the whole board cannot outweigh the union.
        while (true) {
            m_xs = seamCoordinates(bounds.minX, bounds.maxX, m_columns);
            m_ys = seamCoordinates(bounds.minY, bounds.maxY, m_rows);
            if (m_columns * m_rows == 1 || cuttingWork(paths) <= 4 * vertexCount)
                break;
            m_columns = std::max<int64_t>(1, m_columns / 2);
            m_rows = std::max<int64_t>(1, m_rows / 2);
        }
        m_members.resize(static_cast<std::size_t>(m_columns * m_rows));
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (paths[k].size() < 3)
                continue;
            const auto [c0, c1] = tileSpan(m_xs, m_boxes[k].minX, m_boxes[k].maxX);
            const auto [r0, r1] = tileSpan(m_ys, m_boxes[k].minY, m_boxes[k].maxY);
            for (int64_t r = r0; r <= r1; ++r)
                for (int64_t c = c0; c <= c1; ++c)
                    m_members[static_cast<std::size_t>(r * m_columns + c)].push_back(k);
        }
    }

    int64_t columns() const { return m_columns; }
    int64_t rows() const { return m_rows; }
    std::size_t tileCount() const { return m_members.size(); }
    int64_t x(int64_t column) const { return m_xs[static_cast<std::size_t>(column)]; }
    int64_t y(int64_t row) const { return m_ys[static_cast<std::size_t>(row)]; }

    TileBox box(std::size_t tile) const
    {
        const int64_t c = static_cast<int64_t>(tile) % m_columns;
        const int64_t r = static_cast<int64_t>(tile) / m_columns;
        return TileBox{x(c), y(r), x(c + 1), y(r + 1)};
    }

    // The union of everything that reaches into the tile, cut to the tile.
    Paths64 uniteTile(const Paths64& paths, std::size_t tile) const
    {
        const TileBox tileBox = box(tile);
        Paths64 pieces;
        pieces.reserve(m_members[tile].size());
        for (std::size_t k : m_members[tile]) {
            if (m_boxes[k].inside(tileBox)) {
                pieces.push_back(paths[k]);
                continue;
            }
            Path64 piece = clipToBox(paths[k], tileBox);
            if (piece.size() >= 3 && Clipper2Lib::Area(piece) != 0.0)
                pieces.push_back(std::move(piece));
        }
        return uniteNonZero(pieces);
    }

private:
    // Vertices visited cutting every path that reaches more than one tile.
    std::size_t cuttingWork(const Paths64& paths) const
    {
        std::size_t work = 0;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (paths[k].size() < 3)
                continue;
            const auto [c0, c1] = tileSpan(m_xs, m_boxes[k].minX, m_boxes[k].maxX);
            const auto [r0, r1] = tileSpan(m_ys, m_boxes[k].minY, m_boxes[k].maxY);
            const auto reached = static_cast<std::size_t>((c1 - c0 + 1) * (r1 - r0 + 1));
            if (reached > 1)
                work += paths[k].size() * reached;
        }
        return work;
    }

    std::vector<TileBox> m_boxes;
    int64_t m_columns = 1;
    int64_t m_rows = 1;
    std::vector<int64_t> m_xs;
    std::vector<int64_t> m_ys;
    std::vector<std::vector<std::size_t>> m_members;
};

// A block of tiles, columns [c0, c1) and rows [r0, r1).
struct TileBlock
{
    int64_t c0, c1, r0, r1;
};

class SeamJoiner
{
public:
    SeamJoiner(const TileGrid& grid, std::vector<Paths64>& tiles, Paths64& done)
        : m_grid(grid), m_tiles(tiles), m_done(done)
    {
    }

    // The rings of the block's union that reach a side it shares with another
    // block; the others are final and go to `done`.
    Paths64 join(const TileBlock& b)
    {
        Paths64 rings;
        if (b.c1 - b.c0 == 1 && b.r1 - b.r0 == 1) {
            rings = std::move(m_tiles[static_cast<std::size_t>(b.r0 * m_grid.columns() + b.c0)]);
        } else {
            const bool splitColumns = b.c1 - b.c0 >= b.r1 - b.r0;
            TileBlock first = b;
            TileBlock second = b;
            int64_t seam = 0;
            if (splitColumns) {
                first.c1 = second.c0 = (b.c0 + b.c1) / 2;
                seam = m_grid.x(first.c1);
            } else {
                first.r1 = second.r0 = (b.r0 + b.r1) / 2;
                seam = m_grid.y(first.r1);
            }
            Paths64 parts = join(first);
            Paths64 more = join(second);
            parts.insert(parts.end(), std::make_move_iterator(more.begin()),
                         std::make_move_iterator(more.end()));
            Paths64 meeting;
            for (Path64& ring : parts) {
                const bool near = std::any_of(ring.begin(), ring.end(), [&](const Point64& p) {
                    return std::llabs((splitColumns ? p.x : p.y) - seam) <= kSeamTolerance;
                });
                (near ? meeting : rings).push_back(std::move(ring));
            }
            Paths64 joined = uniteNonZero(meeting, true);
            rings.insert(rings.end(), std::make_move_iterator(joined.begin()),
                         std::make_move_iterator(joined.end()));
        }
        Paths64 open;
        for (Path64& ring : rings)
            (reachesSharedSide(ring, b) ? open : m_done).push_back(std::move(ring));
        return open;
    }

private:
    bool reachesSharedSide(const Path64& ring, const TileBlock& b) const
    {
        const bool left = b.c0 > 0;
        const bool right = b.c1 < m_grid.columns();
        const bool bottom = b.r0 > 0;
        const bool top = b.r1 < m_grid.rows();
        const int64_t x0 = m_grid.x(b.c0) + kSeamTolerance;
        const int64_t x1 = m_grid.x(b.c1) - kSeamTolerance;
        const int64_t y0 = m_grid.y(b.r0) + kSeamTolerance;
        const int64_t y1 = m_grid.y(b.r1) - kSeamTolerance;
        return std::any_of(ring.begin(), ring.end(), [&](const Point64& p) {
            return (left && p.x <= x0) || (right && p.x >= x1) || (bottom && p.y <= y0) ||
                   (top && p.y >= y1);
        });
    }

    const TileGrid& m_grid;
    std::vector<Paths64>& m_tiles;
    Paths64& m_done;
};

// Clipper2Lib::Area's sum over the ring as it stands (0 below 3 points), so
// that the orientation decided here is the one makePositive would decide.
double ringArea(const Ring& ring)
{
    if (ring.size() < 3)
        return 0.0;
    double sum = 0.0;
    const glm::dvec2* prev = &ring.back();
    for (const glm::dvec2& pt : ring) {
        sum += (prev->y + pt.y) * (prev->x - pt.x);
        prev = &pt;
    }
    return sum * 0.5;
}

} // namespace

Paths64 unionPaths64Tiled(const Paths64& paths, std::size_t verticesPerTile)
{
    TileBox bounds;
    std::size_t vertexCount = 0;
    for (const Path64& path : paths) {
        if (path.size() < 3)
            continue;
        vertexCount += path.size();
        for (const Point64& p : path)
            bounds.add(p);
    }
    if (vertexCount <= verticesPerTile || bounds.maxX - bounds.minX < 2 ||
        bounds.maxY - bounds.minY < 2)
        return uniteNonZero(paths);

    const TileGrid grid(paths, bounds, vertexCount, verticesPerTile);
    const int count = static_cast<int>(grid.tileCount());
    std::vector<Paths64> tiles(grid.tileCount());
    std::vector<std::exception_ptr> errors(grid.tileCount());
    // Each tile writes only its own slot; the first error by tile index is
    // raised after the loop, so neither results nor errors depend on the schedule.
#pragma omp parallel for schedule(dynamic, 1) if (count > 1)
    for (int t = 0; t < count; ++t) {
        try {
            tiles[static_cast<std::size_t>(t)] = grid.uniteTile(paths, static_cast<std::size_t>(t));
        } catch (...) {
            errors[static_cast<std::size_t>(t)] = std::current_exception();
        }
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);

    Paths64 done;
    SeamJoiner joiner(grid, tiles, done);
    Paths64 rest = joiner.join(TileBlock{0, grid.columns(), 0, grid.rows()});
    done.insert(done.end(), std::make_move_iterator(rest.begin()),
                std::make_move_iterator(rest.end()));
    return done;
}

namespace contour {

RingList unionBodiesTiled(const RingList& rings, int bodyCount, std::size_t verticesPerTile)
{
    // Straight onto the grid ClipperD uses at precision 4, each ring turned
    // as unionBodies turns it, without an intermediate copy in doubles.
    const double scale = Clipper2Lib::ClipperDScale(4);
    Paths64 grid;
    grid.reserve(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        Path64 path;
        path.reserve(rings[i].size());
        for (const glm::dvec2& p : rings[i])
            path.emplace_back(Clipper2Lib::RoundToInt64(p.x * scale),
                              Clipper2Lib::RoundToInt64(p.y * scale));
        const bool positive = ringArea(rings[i]) >= 0.0;
        if (positive != (static_cast<long long>(i) < bodyCount))
            std::reverse(path.begin(), path.end());
        grid.push_back(std::move(path));
    }
    const Paths64 united = unionPaths64Tiled(grid, verticesPerTile);
    grid = Paths64();
    const Clipper2Lib::PathsD simplified =
        Clipper2Lib::SimplifyPaths(Clipper2Lib::ScalePathsD(united, scale), 0.01, true);
    RingList result;
    result.reserve(simplified.size());
    for (const Clipper2Lib::PathD& path : simplified)
        result.push_back(toRing(path, true));
    return result;
}

} // namespace contour

} // namespace Utility

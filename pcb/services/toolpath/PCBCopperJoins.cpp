#include "pcb/services/toolpath/PCBCopperJoins.h"

#include "geometry/DisjointSets.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"
#include "pcb/services/toolpath/PCBTileCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pcbisolation {

using namespace Clipper2Lib;
using pcbclearance::ClearanceBox;

namespace {

// The side of the tiles the face left is found in (mm).
constexpr double kTile = 2.0;

// A rectangle is a track from about six times as long as it is wide: the
// squared perimeter over four times the area is (a + b)² / ab for sides a
// and b, pi for a disc and 4 for a square.
constexpr double kTrackShape = 8.0;

ClearanceBox grown(ClearanceBox box, double by)
{
    box.minX -= by;
    box.minY -= by;
    box.maxX += by;
    box.maxY += by;
    return box;
}

double perimeter(const PathD& ring)
{
    double length = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const PointD& a = ring[k];
        const PointD& b = ring[(k + 1) % ring.size()];
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

// The closest points of segments p0-p1 and q0-q1.
void closestPoints(const PointD& p0, const PointD& p1, const PointD& q0, const PointD& q1,
                   PointD& onP, PointD& onQ)
{
    const auto clamp01 = [](double t) { return std::clamp(t, 0.0, 1.0); };
    const PointD d1(p1.x - p0.x, p1.y - p0.y);
    const PointD d2(q1.x - q0.x, q1.y - q0.y);
    const PointD r(p0.x - q0.x, p0.y - q0.y);
    const double a = d1.x * d1.x + d1.y * d1.y;
    const double e = d2.x * d2.x + d2.y * d2.y;
    const double f = d2.x * r.x + d2.y * r.y;
    double s = 0.0;
    double t = 0.0;
    if (a <= 1e-16 && e <= 1e-16) {
    } else if (a <= 1e-16) {
        t = clamp01(f / e);
    } else {
        const double c = d1.x * r.x + d1.y * r.y;
        if (e <= 1e-16) {
            s = clamp01(-c / a);
        } else {
            const double b = d1.x * d2.x + d1.y * d2.y;
            const double denominator = a * e - b * b;
            if (denominator > 1e-12 * a * e) {
                s = clamp01((b * f - c * e) / denominator);
            } else {
                // Parallel: every pair across their overlap is as close;
                // the middle of it says where the gap runs.
                const double s0 = clamp01(-c / a);
                const double s1 = clamp01((b - c) / a);
                s = 0.5 * (s0 + s1);
            }
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = clamp01(-c / a);
            } else if (t > 1.0) {
                t = 1.0;
                s = clamp01((b - c) / a);
            }
        }
    }
    onP = PointD(p0.x + d1.x * s, p0.y + d1.y * s);
    onQ = PointD(q0.x + d2.x * t, q0.y + d2.y * t);
}

// Pairs of points as close as the closest within this count as one gap.
constexpr double kSameGapMm = 1e-6;

// Where the edges of `a` and `b` inside `near` come closest: the middle of
// the stretch over which they are that close (edges facing each other
// along a gap are as close all along it).
CopperJoin closestBeside(const PathsD& a, const PathsD& b, const ClearanceBox& near)
{
    CopperJoin join;
    double best = std::numeric_limits<double>::infinity();
    ClearanceBox middles = pcbclearance::boxOf(PathD());
    const auto inside = [&](const PointD& p, const PointD& q) {
        return std::max(p.x, q.x) >= near.minX && std::min(p.x, q.x) <= near.maxX &&
               std::max(p.y, q.y) >= near.minY && std::min(p.y, q.y) <= near.maxY;
    };
    for (const PathD& ringA : a)
        for (std::size_t i = 0; i < ringA.size(); ++i) {
            const PointD& p0 = ringA[i];
            const PointD& p1 = ringA[(i + 1) % ringA.size()];
            if (!inside(p0, p1))
                continue;
            for (const PathD& ringB : b)
                for (std::size_t j = 0; j < ringB.size(); ++j) {
                    const PointD& q0 = ringB[j];
                    const PointD& q1 = ringB[(j + 1) % ringB.size()];
                    if (!inside(q0, q1))
                        continue;
                    PointD onA;
                    PointD onB;
                    closestPoints(p0, p1, q0, q1, onA, onB);
                    const double d = std::hypot(onB.x - onA.x, onB.y - onA.y);
                    if (d > best + kSameGapMm)
                        continue;
                    if (d < best - kSameGapMm)
                        middles = pcbclearance::boxOf(PathD());
                    best = std::min(best, d);
                    const PointD middle(0.5 * (onA.x + onB.x), 0.5 * (onA.y + onB.y));
                    middles.minX = std::min(middles.minX, middle.x);
                    middles.minY = std::min(middles.minY, middle.y);
                    middles.maxX = std::max(middles.maxX, middle.x);
                    middles.maxY = std::max(middles.maxY, middle.y);
                }
        }
    if (std::isfinite(best)) {
        join.gap = best;
        join.at = PointD(0.5 * (middles.minX + middles.maxX), 0.5 * (middles.minY + middles.maxY));
    }
    return join;
}

double finestRadius(const std::vector<CutPiece>& cut)
{
    double finest = std::numeric_limits<double>::infinity();
    for (const CutPiece& piece : cut)
        finest = std::min(finest, piece.radius);
    return finest;
}

// What the cut leaves of the board's face beside the copper, tile by
// tile: each tile's face less the copper and the bands that reach it. The
// booleans look only at the blocks of the tile the pieces do not cover
// beyond doubt, with the pieces that reach those: most of a cleared board
// is covered many times over, and the bands' union there is most of the
// cost while nothing of it is left.
PathsD uncutFace(const PathsD& board, const std::vector<CopperItem>& items,
                 const std::vector<ClearanceBox>& itemBoxes, const std::vector<CutPiece>& cut)
{
    using pcbclearance::booleanOf;
    using pcbclearance::boxOf;
    using pcbclearance::hasArea;
    using pcbclearance::overlaps;
    const ClearanceBox whole = boxOf(board);
    if (!(whole.maxX > whole.minX) || !(whole.maxY > whole.minY))
        return {};
    const int columns = std::max(1, int(std::ceil((whole.maxX - whole.minX) / kTile)));
    const int rows = std::max(1, int(std::ceil((whole.maxY - whole.minY) / kTile)));
    const auto tileBox = [&](int column, int row) {
        return ClearanceBox{whole.minX + column * kTile, whole.minY + row * kTile,
                            std::min(whole.maxX, whole.minX + (column + 1) * kTile),
                            std::min(whole.maxY, whole.minY + (row + 1) * kTile)};
    };
    // The pieces by the tiles they reach, in the program's order.
    std::vector<std::vector<std::size_t>> piecesOf(std::size_t(columns) * std::size_t(rows));
    for (std::size_t k = 0; k < cut.size(); ++k) {
        const CutPiece& piece = cut[k];
        const ClearanceBox b{std::min(piece.a.x, piece.b.x) - piece.radius,
                             std::min(piece.a.y, piece.b.y) - piece.radius,
                             std::max(piece.a.x, piece.b.x) + piece.radius,
                             std::max(piece.a.y, piece.b.y) + piece.radius};
        const int c0 = std::max(0, int(std::floor((b.minX - whole.minX) / kTile)));
        const int c1 = std::min(columns - 1, int(std::floor((b.maxX - whole.minX) / kTile)));
        const int r0 = std::max(0, int(std::floor((b.minY - whole.minY) / kTile)));
        const int r1 = std::min(rows - 1, int(std::floor((b.maxY - whole.minY) / kTile)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                piecesOf[std::size_t(r) * std::size_t(columns) + std::size_t(c)].push_back(k);
    }
    const int cells = TileCoverage::cellsPerBlockFor(kTile, finestRadius(cut));
    PathsD left;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const ClearanceBox t = tileBox(c, r);
            const std::vector<std::size_t>& reaching =
                piecesOf[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
            TileCoverage coverage(t, kTile, cells);
            for (std::size_t k : reaching)
                coverage.add(cut[k]);
            if (coverage.allCovered())
                continue;
            PathsD face = booleanOf(ClipType::Intersection, board, coverage.uncovered());
            PathsD copper;
            for (std::size_t k = 0; k < items.size(); ++k)
                if (overlaps(itemBoxes[k], t))
                    copper.insert(copper.end(), items[k].shape.begin(), items[k].shape.end());
            if (!copper.empty())
                face = booleanOf(ClipType::Difference, face, copper);
            if (!hasArea(face))
                continue;
            std::vector<std::size_t> near;
            for (std::size_t k : reaching)
                if (coverage.reachesUncovered(cut[k]))
                    near.push_back(k);
            if (!near.empty()) {
                // The bands overlap one another: non-zero filling.
                ClipperD clipper(pcbclearance::kPrecision);
                clipper.AddSubject(face);
                clipper.AddClip(bandsOf(cut, near));
                face.clear();
                clipper.Execute(ClipType::Difference, FillRule::NonZero, face);
            }
            left.insert(left.end(), face.begin(), face.end());
        }
    // The tiles' pieces meet along the tiles' sides.
    return booleanOf(ClipType::Union, left, {});
}

} // namespace

ItemKind kindOf(const PathsD& item)
{
    if (item.size() > 1)
        return ItemKind::Area;
    const double area = item.empty() ? 0.0 : std::abs(Area(item.front()));
    if (!(area > 0.0))
        return ItemKind::Pad;
    const double length = perimeter(item.front());
    return length * length / (4.0 * area) > kTrackShape ? ItemKind::Track : ItemKind::Pad;
}

CopperJoins copperJoins(const PathsD& copper, const PathsD& outline,
                        const std::vector<CutPiece>& cut)
{
    using pcbclearance::booleanOf;
    using pcbclearance::boxOf;
    using pcbclearance::hasArea;
    using pcbclearance::inflated;
    using pcbclearance::overlaps;

    CopperJoins found;
    const PathsD board = booleanOf(ClipType::Union, outline, {});
    const PathsD onBoard = booleanOf(ClipType::Intersection, board, copper);
    std::vector<ClearanceBox> boxes;
    for (PathsD& shape : pcbclearance::splitIntoRegions(onBoard)) {
        boxes.push_back(boxOf(shape));
        const ItemKind kind = kindOf(shape);
        found.items.push_back({std::move(shape), kind});
    }
    if (found.items.size() < 2)
        return found;

    // The face left between the items, less what is too thin to join.
    const PathsD uncut = uncutFace(board, found.items, boxes, cut);
    const PathsD opened = pcbclearance::opened(uncut, kJoinTolerance);

    geometry::DisjointSets sets(found.items.size());
    for (const PathsD& piece : pcbclearance::splitIntoRegions(opened)) {
        const ClearanceBox box = grown(boxOf(piece), 2.0 * kJoinTolerance);
        const PathsD reach = inflated(piece, 2.0 * kJoinTolerance);
        std::vector<std::size_t> touched;
        for (std::size_t k = 0; k < found.items.size(); ++k)
            if (overlaps(box, boxes[k]) &&
                hasArea(booleanOf(ClipType::Intersection, reach, found.items[k].shape)))
                touched.push_back(k);
        for (std::size_t k = 1; k < touched.size(); ++k) {
            if (!sets.joinUnderLowest(touched.front(), touched[k]))
                continue;
            CopperJoin join = closestBeside(found.items[touched.front()].shape,
                                            found.items[touched[k]].shape, box);
            join.first = touched.front();
            join.second = touched[k];
            found.joins.push_back(join);
        }
    }
    return found;
}

} // namespace pcbisolation

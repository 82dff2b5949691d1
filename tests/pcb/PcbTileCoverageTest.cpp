// Where an isolation sweep covers a tile of the board's face beyond doubt,
// and what the copper joins find through it: passes a radius apart cover
// a tile and what they miss is left; over seeded families of pieces every
// point of a block said covered lies inside some piece's band by the
// margin, and a piece said not to reach the blocks left keeps its band off
// them; over seeded boards pocketed ring by ring, the items the joins
// leave as one are those a whole-board boolean, with no tiles and no
// blocks, leaves as one.

#include "pcb/services/toolpath/PCBTileCoverage.h"

#include "geometry/DisjointSets.h"
#include "pcb/services/toolpath/PCBClearanceRegions.h"
#include "pcb/services/toolpath/PCBCopperJoins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Named, not anonymous: the test program's files share a unit.
namespace tilecoverage {

using Clipper2Lib::ClipType;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;
using pcbclearance::ClearanceBox;
using namespace pcbisolation;

constexpr double kSide = 2.0; // a tile's side, as the joins cut the face

PathD box(double x0, double y0, double x1, double y1)
{
    return {PointD(x0, y0), PointD(x1, y0), PointD(x1, y1), PointD(x0, y1)};
}

double distanceToPiece(const PointD& p, const CutPiece& piece)
{
    const double dx = piece.b.x - piece.a.x;
    const double dy = piece.b.y - piece.a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0.0
            ? std::clamp(((p.x - piece.a.x) * dx + (p.y - piece.a.y) * dy) / length2, 0.0, 1.0)
            : 0.0;
    return std::hypot(p.x - piece.a.x - t * dx, p.y - piece.a.y - t * dy);
}

bool insideRectangle(const PointD& p, const PathD& rectangle)
{
    const ClearanceBox b = pcbclearance::boxOf(rectangle);
    return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY;
}

TEST(BoardTileCoverage, PassesARadiusApartCoverTheTileAndWhatTheyMissIsLeft)
{
    struct Case
    {
        const char* what;
        ClearanceBox tile;
        double radius;
        double missedFrom; // passes at x in [missedFrom, missedTo] are left out
        double missedTo;
    };
    const Case cases[] = {
        {"a full tile, every pass", {0.0, 0.0, 2.0, 2.0}, 0.08, 9.0, 9.0},
        {"a short tile at the board's corner", {0.0, 0.0, 0.7, 1.3}, 0.08, 9.0, 9.0},
        {"a broad cutter", {0.0, 0.0, 2.0, 2.0}, 0.4, 9.0, 9.0},
        {"three passes missed in the middle", {0.0, 0.0, 2.0, 2.0}, 0.08, 0.9, 1.1},
    };
    for (const Case& c : cases) {
        TileCoverage coverage(c.tile, kSide, TileCoverage::cellsPerBlockFor(kSide, c.radius));
        std::vector<CutPiece> passes;
        for (double x = -c.radius; x < c.tile.maxX + 2.0 * c.radius; x += c.radius)
            if (x < c.missedFrom - 1e-9 || x > c.missedTo + 1e-9)
                passes.push_back({PointD(x, -1.0), PointD(x, 3.0), c.radius});
        for (const CutPiece& pass : passes)
            coverage.add(pass);
        const PathsD left = coverage.uncovered();
        const bool missed = c.missedFrom < c.tile.maxX;
        EXPECT_EQ(coverage.allCovered(), !missed) << c.what;
        EXPECT_EQ(left.empty(), !missed) << c.what;
        if (!missed)
            continue;
        // The strip no pass reaches is among the blocks left, which stay
        // inside the tile.
        for (double y = 0.05; y < 2.0; y += 0.1) {
            const PointD p(1.0, y);
            EXPECT_TRUE(std::any_of(left.begin(), left.end(),
                                    [&](const PathD& r) { return insideRectangle(p, r); }))
                << c.what << " y " << y;
        }
        const ClearanceBox all = pcbclearance::boxOf(left);
        EXPECT_GE(all.minX, c.tile.minX) << c.what;
        EXPECT_LE(all.maxX, c.tile.maxX) << c.what;
        // A pass that misses the blocks left by more than its radius does
        // not reach them; the next to the strip does.
        EXPECT_FALSE(coverage.reachesUncovered(passes.front())) << c.what;
        const auto beside = std::find_if(passes.begin(), passes.end(),
                                         [&](const CutPiece& p) { return p.a.x > c.missedTo; });
        ASSERT_NE(beside, passes.end()) << c.what;
        EXPECT_TRUE(coverage.reachesUncovered(*beside)) << c.what;
    }
}

TEST(BoardTileCoverage, EveryPointOfACoveredBlockLiesInsideABandByTheMargin)
{
    bool someCovered = false;
    bool someLeft = false;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const auto uniform = [&](double low, double high) {
            return std::uniform_real_distribution<double>(low, high)(random);
        };
        const double x0 = uniform(-50.0, 50.0), y0 = uniform(-50.0, 50.0);
        const ClearanceBox tile{x0, y0, x0 + uniform(0.3, kSide), y0 + uniform(0.3, kSide)};
        // Pieces of a pocket's kind: runs of short moves about a radius
        // apart, some plunges, and a few moves of other radii.
        std::vector<CutPiece> pieces;
        const double radius = uniform(0.04, 0.3);
        const double spacing = radius * uniform(0.6, 1.6);
        for (double y = y0 - 0.5; y < tile.maxY + 0.5; y += spacing) {
            double x = x0 - 0.5;
            while (x < tile.maxX + 0.5) {
                const double step = uniform(0.05, 0.5);
                const double r = uniform(0.0, 1.0) < 0.1 ? uniform(0.02, 0.5) : radius;
                const double dy = uniform(-0.3, 0.3) * spacing;
                pieces.push_back({PointD(x, y), PointD(x + step, y + dy), r});
                x += step;
            }
            if (uniform(0.0, 1.0) < 0.3)
                pieces.push_back(
                    {PointD(uniform(x0, tile.maxX), y), PointD(uniform(x0, tile.maxX), y), radius});
        }
        // Some stretch of the tile left without pieces.
        const double holeX = uniform(x0, tile.maxX), holeY = uniform(y0, tile.maxY);
        const double holeR = uniform(0.0, 0.6);
        std::vector<CutPiece> kept;
        for (const CutPiece& piece : pieces)
            if (std::hypot(piece.a.x - holeX, piece.a.y - holeY) > holeR)
                kept.push_back(piece);

        TileCoverage coverage(tile, kSide, TileCoverage::cellsPerBlockFor(kSide, radius));
        for (const CutPiece& piece : kept)
            coverage.add(piece);
        const PathsD left = coverage.uncovered();
        const auto isLeft = [&](const PointD& p) {
            return std::any_of(left.begin(), left.end(),
                               [&](const PathD& r) { return insideRectangle(p, r); });
        };
        // A fine grid over the tile, its sides included.
        const int steps = 160;
        for (int j = 0; j <= steps; ++j)
            for (int i = 0; i <= steps; ++i) {
                const PointD p(tile.minX + (tile.maxX - tile.minX) * i / steps,
                               tile.minY + (tile.maxY - tile.minY) * j / steps);
                if (isLeft(p)) {
                    someLeft = true;
                    continue;
                }
                someCovered = true;
                const bool inside =
                    std::any_of(kept.begin(), kept.end(), [&](const CutPiece& piece) {
                        return distanceToPiece(p, piece) <=
                               piece.radius - TileCoverage::kMarginMm + 1e-12;
                    });
                ASSERT_TRUE(inside) << "seed " << seed << " at " << p.x << ", " << p.y;
            }
        // A piece said not to reach the blocks left keeps its band, with
        // the margin, off every one of them.
        for (const CutPiece& piece : kept) {
            if (coverage.reachesUncovered(piece))
                continue;
            for (const PathD& r : left) {
                const ClearanceBox b = pcbclearance::boxOf(r);
                const double reach = piece.radius + TileCoverage::kMarginMm;
                for (double t = 0.0; t <= 1.0; t += 1.0 / 32.0) {
                    const PointD q(piece.a.x + t * (piece.b.x - piece.a.x),
                                   piece.a.y + t * (piece.b.y - piece.a.y));
                    const double dx = std::max({b.minX - q.x, 0.0, q.x - b.maxX});
                    const double dy = std::max({b.minY - q.y, 0.0, q.y - b.maxY});
                    ASSERT_GT(std::hypot(dx, dy), reach - 1e-12) << "seed " << seed;
                }
            }
        }
    }
    EXPECT_TRUE(someCovered);
    EXPECT_TRUE(someLeft);
}

// A board of cells, a track between two pads, each gap narrower or wider
// than the cutter, and its pocket as the path generator clears it: rings
// offset inward from the clearance's edge half a width apart.
struct PocketedBoard
{
    PathsD copper;
    PathsD outline;
    std::vector<CutPiece> cut;
};

PathD disc(double x, double y, double r)
{
    PathD ring;
    for (int k = 0; k < 40; ++k) {
        const double a = 2.0 * 3.14159265358979323846 * k / 40;
        ring.emplace_back(x + r * std::cos(a), y + r * std::sin(a));
    }
    return ring;
}

PocketedBoard pocketedBoard(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    PocketedBoard board;
    const double w = uniform(0.12, 0.3);
    const double side = 9.0;
    board.outline = {box(0.0, 0.0, side, side)};
    for (const double y : {2.5, 6.5})
        for (const double x : {2.5, 6.5}) {
            const double track = uniform(0.15, 0.3);
            double gaps[2];
            for (double& gap : gaps)
                gap = uniform(0.0, 1.0) < 0.5 ? uniform(0.35, 0.75) * w : uniform(1.35, 2.5) * w;
            const double pad = uniform(0.4, 0.7);
            board.copper.push_back(box(x - 0.5 * track, y - 1.5, x + 0.5 * track, y + 1.5));
            board.copper.push_back(disc(x - 0.5 * track - gaps[0] - pad, y, pad));
            board.copper.push_back(disc(x + 0.5 * track + gaps[1] + pad, y, pad));
        }
    const PathsD clearance =
        pcbclearance::booleanOf(ClipType::Difference, board.outline, board.copper);
    for (double d = 0.5 * w;; d += 0.5 * w) {
        const PathsD ring = pcbclearance::inflated(clearance, -d);
        if (!pcbclearance::hasArea(ring))
            break;
        for (const PathD& path : ring)
            for (std::size_t k = 0; k < path.size(); ++k)
                board.cut.push_back({path[k], path[(k + 1) % path.size()], 0.5 * w});
    }
    return board;
}

// The items as one piece of copper each joined set makes: each item's
// lowest fellow.
std::vector<std::size_t> joinedSets(std::size_t count, const std::vector<CopperJoin>& joins)
{
    geometry::DisjointSets sets(count);
    for (const CopperJoin& join : joins)
        sets.joinUnderLowest(join.first, join.second);
    std::vector<std::size_t> lowest(count);
    for (std::size_t k = 0; k < count; ++k)
        lowest[k] = sets.root(k);
    return lowest;
}

// The same sets from the face left over the whole board at once: the
// board less the copper and every band, opened by the tolerance, each
// piece joining the items it comes within twice the tolerance of.
std::vector<std::size_t> wholeBoardSets(const PocketedBoard& board,
                                        const std::vector<CopperItem>& items)
{
    std::vector<std::size_t> all(board.cut.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = k;
    PathsD face = pcbclearance::booleanOf(ClipType::Difference, board.outline, board.copper);
    Clipper2Lib::ClipperD clipper(pcbclearance::kPrecision);
    clipper.AddSubject(face);
    clipper.AddClip(bandsOf(board.cut, all));
    face.clear();
    clipper.Execute(ClipType::Difference, Clipper2Lib::FillRule::NonZero, face);
    const PathsD opened = pcbclearance::opened(face, kJoinTolerance);
    geometry::DisjointSets sets(items.size());
    for (const PathsD& piece : pcbclearance::splitIntoRegions(opened)) {
        const PathsD reach = pcbclearance::inflated(piece, 2.0 * kJoinTolerance);
        std::vector<std::size_t> touched;
        for (std::size_t k = 0; k < items.size(); ++k)
            if (pcbclearance::hasArea(
                    pcbclearance::booleanOf(ClipType::Intersection, reach, items[k].shape)))
                touched.push_back(k);
        for (std::size_t k = 1; k < touched.size(); ++k)
            sets.joinUnderLowest(touched.front(), touched[k]);
    }
    std::vector<std::size_t> lowest(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        lowest[k] = sets.root(k);
    return lowest;
}

TEST(BoardCopperJoins, TheTilesBlocksJoinTheItemsTheWholeBoardsFaceJoins)
{
    bool someJoined = false;
    bool someApart = false;
    for (std::uint32_t seed = 3; seed <= 8; ++seed) {
        const PocketedBoard board = pocketedBoard(seed);
        const CopperJoins found = copperJoins(board.copper, board.outline, board.cut);
        ASSERT_EQ(found.items.size(), 12u) << "seed " << seed;
        const std::vector<std::size_t> tiled = joinedSets(found.items.size(), found.joins);
        EXPECT_EQ(tiled, wholeBoardSets(board, found.items)) << "seed " << seed;
        someJoined = someJoined || !found.joins.empty();
        someApart = someApart || found.joins.size() < found.items.size() - 1;
    }
    EXPECT_TRUE(someJoined);
    EXPECT_TRUE(someApart);
}

} // namespace tilecoverage

// Open polylines clipped against closed regions, and bevel-joined offsets.
#include "geometry/clipper2/Clipper2.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Clipper2Lib;

namespace {

// Runs counter-clockwise as long as x0 < x1 and y0 < y1; the signed areas and the NonZero cases
// below rely on that.
PathD squareCcw(double x0, double y0, double x1, double y1)
{
    return MakePathD({x0, y0, x1, y0, x1, y1, x0, y1});
}

// Every piece runs along +x or -x as its source; returns the pieces' x spans
// sorted by their start.
std::vector<std::pair<double, double>> spans(const PathsD& open)
{
    // A span holds a piece's first and last x in its own direction, so a piece running right to
    // left has first > second. Every piece needs at least one point for front and back.
    std::vector<std::pair<double, double>> out;
    for (const PathD& piece : open)
        out.emplace_back(piece.front().x, piece.back().x);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ClipperOpenBevel, LineAcrossSquareKeepsItsDirection)
{
    struct Case
    {
        const char* name;
        PathD line;
        std::pair<double, double> span;
    };
    // Spans are start and end, so {10, 0} demands that the piece still runs right to left. The
    // bent line has its corner at (5, 5) inside the square and leaves at about (0, 5.25); it must
    // stay one piece across the corner.
    const Case cases[] = {
        {"left to right", MakePathD({-5, 5, 15, 5}), {0, 10}},
        {"right to left", MakePathD({15, 5, -5, 5}), {10, 0}},
        {"bent, right to left", MakePathD({15, 5, 5, 5, -5, 5.5}), {10, 0}},
    };
    for (const Case& c : cases) {
        ClipperD clipper(3);
        clipper.AddOpenSubject({c.line});
        clipper.AddClip({squareCcw(0, 0, 10, 10)});
        PathsD closed, open;
        ASSERT_TRUE(clipper.Execute(ClipType::Intersection, FillRule::NonZero, closed, open))
            << c.name;
        // An open line bounds no area, so nothing may appear among the closed results.
        EXPECT_TRUE(closed.empty()) << c.name;
        ASSERT_EQ(open.size(), 1u) << c.name;
        EXPECT_NEAR(open[0].front().x, c.span.first, 1e-3) << c.name;
        EXPECT_NEAR(open[0].back().x, c.span.second, 1e-3) << c.name;
        // Checking the ends alone would miss an inner vertex, such as the bend, that strayed
        // outside the square.
        for (const PointD& p : open[0]) {
            EXPECT_GE(p.x, -1e-3) << c.name;
            EXPECT_LE(p.x, 10 + 1e-3) << c.name;
        }
    }
}

TEST(ClipperOpenBevel, LineAcrossSquareWithHoleGivesTwoPieces)
{
    // Inside the hole EvenOdd counts two contours and NonZero sums the windings +1 and -1 to 0, so
    // both rules leave out x from 3 to 7. The pieces are sorted before checking, so the order in
    // which they come out is free.
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        ClipperD clipper(3);
        clipper.AddOpenSubject({MakePathD({-5, 5, 15, 5})});
        // The hole runs clockwise, as NonZero needs it to.
        clipper.AddClip({squareCcw(0, 0, 10, 10), ReversePath(squareCcw(3, 3, 7, 7))});
        PathsD closed, open;
        ASSERT_TRUE(clipper.Execute(ClipType::Intersection, rule, closed, open));
        const auto got = spans(open);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_NEAR(got[0].first, 0, 1e-3);
        EXPECT_NEAR(got[0].second, 3, 1e-3);
        EXPECT_NEAR(got[1].first, 7, 1e-3);
        EXPECT_NEAR(got[1].second, 10, 1e-3);
    }
}

TEST(ClipperOpenBevel, OpenPiecesAlsoComeWithTheTree)
{
    // Closed and open subjects go through one Execute: the square at x 20 to 30 matches a clip
    // region and ends up in the tree, while the downward line at x = 5 is cut by the other region
    // to y 10 to 0 and comes back separately.
    ClipperD clipper(2);
    clipper.AddSubject({squareCcw(20, 0, 30, 10)});
    clipper.AddOpenSubject({MakePathD({5, 15, 5, -5})});
    clipper.AddClip({squareCcw(0, 0, 10, 10), squareCcw(20, 0, 30, 10)});
    PolyTreeD tree;
    PathsD open;
    ASSERT_TRUE(clipper.Execute(ClipType::Intersection, FillRule::NonZero, tree, open));
    ASSERT_EQ(tree.Count(), 1u);
    EXPECT_NEAR(std::abs(Area(tree.Child(0)->Polygon())), 100.0, 1e-6);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NEAR(open[0].front().y, 10, 1e-2);
    EXPECT_NEAR(open[0].back().y, 0, 1e-2);
}

TEST(ClipperOpenBevel, BevelJoinsCutCornersWithOneChord)
{
    // An L with its reflex corner at (4, 4).
    const PathD ell = MakePathD({0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10});
    struct Case
    {
        const char* name;
        PathD path;
        double delta;
        double area;
    };
    // Shrinking the L leaves arms of 8 * 2 and 2 * 6, together 28, and the chord adds the
    // half-unit triangle at (3, 3). The grown square is 12 * 12 less four such triangles, 142.
    // Shrinking by 6 exceeds the half width of 5, so nothing remains.
    const Case cases[] = {
        // Shrunk by 1: the join at the reflex corner is the chord (4,3)-(3,4).
        {"L shrunk", ell, -1.0, 28.5},
        // Grown by 1: four corner chords make an octagon.
        {"square grown", squareCcw(0, 0, 10, 10), 1.0, 142.0},
        {"clockwise square grown", ReversePath(squareCcw(0, 0, 10, 10)), 1.0, -142.0},
        {"square shrunk", squareCcw(0, 0, 10, 10), -1.0, 64.0},
        {"square shrunk away", squareCcw(0, 0, 10, 10), -6.0, 0.0},
    };
    for (const Case& c : cases) {
        const PathsD out = InflatePaths({c.path}, c.delta, JoinType::Bevel, EndType::Polygon);
        // The sum stays 0 for an empty result, which is what the square shrunk away expects; the
        // bound on the path count allows none or one.
        double area = 0;
        for (const PathD& p : out)
            area += Area(p);
        EXPECT_NEAR(area, c.area, 1e-6) << c.name;
        EXPECT_LE(out.size(), 1u) << c.name;
    }
}

TEST(ClipperOpenBevel, ReflexCornerChordAgainstRoundArc)
{
    const PathD ell = MakePathD({0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10});
    // Picks out the vertices of the join alone: they lie 1 from the corner (4, 4), while the
    // closest other vertex of the shrunk L, (1, 1), is over 4 away.
    auto nearCorner = [](const PathsD& out) {
        std::vector<PointD> near;
        for (const PathD& path : out)
            for (const PointD& p : path)
                if (std::hypot(p.x - 4, p.y - 4) < 1.2)
                    near.push_back(p);
        return near;
    };
    const PathsD bevel = InflatePaths({ell}, -1.0, JoinType::Bevel, EndType::Polygon);
    const auto chord = nearCorner(bevel);
    // Exactly two vertices means a single chord. Their coordinates are whole numbers, so they can
    // be compared exactly, in either order.
    ASSERT_EQ(chord.size(), 2u);
    for (const PointD& p : chord)
        EXPECT_TRUE((p.x == 4 && p.y == 3) || (p.x == 3 && p.y == 4)) << p.x << "," << p.y;

    const PathsD round = InflatePaths({ell}, -1.0, JoinType::Round, EndType::Polygon);
    const auto arc = nearCorner(round);
    // A round join needs vertices between the two chord ends, all at distance 1 from the corner
    // apart from grid rounding.
    EXPECT_GT(arc.size(), 2u);
    for (const PointD& p : arc)
        EXPECT_NEAR(std::hypot(p.x - 4, p.y - 4), 1.0, 0.02);
}

TEST(ClipperOpenBevel, BevelDeltaZeroReturnsTheInput)
{
    // Equality also covers the starting vertex and the direction, not just the shape.
    const PathsD in = {MakePathD({0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10})};
    EXPECT_EQ(InflatePaths(in, 0.0, JoinType::Bevel, EndType::Polygon), in);
}

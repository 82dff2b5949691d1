// The tile-by-tile union against the one-shot union it stands in for: same
// region, same rings, with tiles small enough that every shape crosses seams.
#include "geometry/TiledUnion.h"
#include "geometry/ContourConversion.h"
#include "geometry/MathConstants.h"
#include "geometry/PolygonBoolean.h"
#include "geometry/clipper2/Clipper2Engine.h"
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace geometry_test;
using Clipper2Lib::Path64;
using Clipper2Lib::Paths64;

namespace {

// The area covered by exactly one of the two ring lists (each read NonZero).
double mismatchArea(const RingList& a, const RingList& b)
{
    Clipper2Lib::PathsD pa;
    Clipper2Lib::PathsD pb;
    for (const Ring& ring : a)
        pa.push_back(Utility::contour::toPathD(ring));
    for (const Ring& ring : b)
        pb.push_back(Utility::contour::toPathD(ring));
    Clipper2Lib::ClipperD clipper(4);
    clipper.AddSubject(pa);
    clipper.AddClip(pb);
    Clipper2Lib::PathsD difference;
    clipper.Execute(Clipper2Lib::ClipType::Xor, Clipper2Lib::FillRule::NonZero, difference);
    return std::abs(Clipper2Lib::Area(difference));
}

// NonZero union on the integer grid; `keepCollinear` as the one-shot union.
Paths64 uniteForComparison(const Paths64& paths, bool keepCollinear)
{
    Clipper2Lib::Clipper64 clipper;
    clipper.PreserveCollinear(keepCollinear);
    clipper.AddSubject(paths);
    Paths64 solution;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, solution);
    return solution;
}

double netArea(const RingList& rings)
{
    double sum = 0.0;
    for (const Ring& ring : rings)
        sum += signedArea(ring);
    return sum;
}

Ring circleRing(double cx, double cy, double r)
{
    Ring ring;
    for (int k = 0; k < 72; ++k) {
        const double a = k * (2.0 * Math::kPi / 72.0);
        ring.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return ring;
}

// A polyline of random steps stroked 0.2 wide, as a copper layer's tracks are.
RingList strokedWalk(std::mt19937& random, double extent)
{
    std::uniform_real_distribution<double> start(0.0, extent);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    Ring line{{start(random), start(random)}};
    for (int s = 0; s < 6; ++s)
        line.emplace_back(line.back().x + step(random), line.back().y + step(random));
    return helper.genContourSimple(line, 0.2);
}

struct TiledCase
{
    const char* name;
    RingList rings;
    int bodies;
};

std::vector<TiledCase> tiledCases()
{
    std::vector<TiledCase> cases;
    cases.push_back(
        {"clear circle in a dark square", {square(0, 0, 10, 10), circleRing(5, 5, 2)}, 1});
    cases.push_back({"clear circle over nothing", {square(0, 0, 4, 4), circleRing(8, 8, 1.5)}, 1});
    // Winding 2 where the dark squares overlap: one clear ring there leaves it filled.
    cases.push_back({"two darks under one clear",
                     {square(0, 0, 6, 6), square(3, 3, 9, 9), square(3.5, 3.5, 5.5, 5.5)},
                     2});
    RingList crossing = helper.genContourSimple({{0, 0}, {10, 10}}, 0.4);
    const RingList other = helper.genContourSimple({{0, 10}, {10, 0}}, 0.4);
    crossing.insert(crossing.end(), other.begin(), other.end());
    cases.push_back({"crossing tracks", crossing, int(crossing.size())});
    // A frame around everything: inner tiles see only its interior.
    RingList frame{square(-5, -5, 25, 25), reversed(square(-4, -4, 24, 24))};
    for (int k = 0; k < 5; ++k)
        frame.push_back(circleRing(2 + 4 * k, 2 + 3 * k, 1.2));
    cases.push_back({"frame and islands", frame, int(frame.size())});
    // Edges lying exactly on the grid's seams and corners.
    RingList aligned;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if ((x + y) % 2 == 0)
                aligned.push_back(square(x, y, x + 1, y + 1));
    cases.push_back({"checkerboard touching at corners", aligned, int(aligned.size())});
    return cases;
}

} // namespace

TEST(TiledUnion, MatchesTheOneShotUnionOnSmallShapes)
{
    for (const TiledCase& c : tiledCases()) {
        const RingList expected = Utility::contour::unionBodies(c.rings, c.bodies);
        for (std::size_t budget :
             {std::size_t(4), std::size_t(16), std::size_t(64), std::size_t(100000)}) {
            SCOPED_TRACE(std::string(c.name) + ", vertices per tile " + std::to_string(budget));
            const RingList tiled = Utility::contour::unionBodiesTiled(c.rings, c.bodies, budget);
            // Both are simplified by 0.01 afterwards; a vertex where a ring
            // crosses a seam can change which vertices that keeps, by far
            // less than a missing or doubled piece of a tile would.
            EXPECT_EQ(tiled.size(), expected.size());
            EXPECT_NEAR(netArea(tiled), netArea(expected), 5e-3);
            EXPECT_LT(mismatchArea(tiled, expected), 5e-3);
            for (const Ring& ring : tiled)
                EXPECT_TRUE(isClosedForm(ring));
        }
    }
}

TEST(TiledUnion, MatchesTheOneShotUnionOnARandomLayer)
{
    std::mt19937 random(7);
    RingList rings;
    for (int t = 0; t < 400; ++t) {
        const RingList band = strokedWalk(random, 40.0);
        rings.insert(rings.end(), band.begin(), band.end());
    }
    const int bodies = int(rings.size());
    std::uniform_real_distribution<double> place(0.0, 40.0);
    for (int k = 0; k < 60; ++k)
        rings.push_back(circleRing(place(random), place(random), 0.6));

    // Compared before simplification, on the union's own grid.
    Clipper2Lib::PathsD oriented;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        oriented.push_back(Utility::contour::toPathD(rings[i]));
        if (i < std::size_t(bodies))
            Utility::contour::makePositive(oriented.back());
        else
            Utility::contour::makeNegative(oriented.back());
    }
    const double scale = Clipper2Lib::ClipperDScale(4);
    const Paths64 grid = Clipper2Lib::ScalePaths64(oriented, scale);
    const Paths64 expected = uniteForComparison(grid, true);
    const double area = Clipper2Lib::Area(expected);
    ASSERT_GT(area / (scale * scale), 100.0);
    for (std::size_t budget : {std::size_t(300), std::size_t(2000), std::size_t(12000)}) {
        SCOPED_TRACE("vertices per tile " + std::to_string(budget));
        const Paths64 tiled = Utility::unionPaths64Tiled(grid, budget);
        // Where an edge is cut at a seam its two pieces are each rounded to
        // the grid, so slivers under a grid unit wide may differ, and with
        // them whether two holes just touch. A piece of a tile lost or
        // doubled, or pieces left unjoined at a seam, show far above that.
        EXPECT_NEAR(Clipper2Lib::Area(tiled), area, 2e-5 * area);
        Clipper2Lib::Clipper64 compare;
        compare.AddSubject(tiled);
        compare.AddClip(expected);
        Paths64 difference;
        compare.Execute(Clipper2Lib::ClipType::Xor, Clipper2Lib::FillRule::NonZero, difference);
        EXPECT_LT(std::abs(Clipper2Lib::Area(difference)), 2e-5 * area);
        // Ring counts once both are written the same way (touching rings
        // apart), which Clipper leaves open.
        const std::size_t want = uniteForComparison(expected, false).size();
        const std::size_t got = uniteForComparison(tiled, false).size();
        EXPECT_LE(std::max(want, got) - std::min(want, got), 2u) << got << " rings, not " << want;
    }
    // The simplified rings the copper output uses cover the same area.
    const RingList simplified = Utility::contour::unionBodies(rings, bodies);
    const RingList tiledSimplified = Utility::contour::unionBodiesTiled(rings, bodies, 2000);
    EXPECT_NEAR(netArea(tiledSimplified), netArea(simplified), 1e-4 * netArea(simplified));
    EXPECT_LT(mismatchArea(tiledSimplified, simplified), 1e-4 * netArea(simplified));
}

TEST(TiledUnion, AxisAlignedSquaresGiveExactlyTheSameRegion)
{
    // Seam crossings of axis-aligned edges are exact, so nothing may differ,
    // not even by a grid unit.
    Paths64 squares;
    std::mt19937 random(11);
    std::uniform_int_distribution<int64_t> corner(0, 200000);
    std::uniform_int_distribution<int64_t> size(500, 20000);
    for (int k = 0; k < 300; ++k) {
        const int64_t x = corner(random), y = corner(random), s = size(random);
        Path64 path{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
        if (k % 5 == 0)
            std::reverse(path.begin(), path.end());
        squares.push_back(std::move(path));
    }
    const Paths64 expected = uniteForComparison(squares, true);

    const Paths64 tiled = Utility::unionPaths64Tiled(squares, 40);
    Clipper2Lib::Clipper64 compare;
    compare.AddSubject(tiled);
    compare.AddClip(expected);
    Paths64 difference;
    compare.Execute(Clipper2Lib::ClipType::Xor, Clipper2Lib::FillRule::NonZero, difference);
    EXPECT_TRUE(difference.empty());
    EXPECT_DOUBLE_EQ(Clipper2Lib::Area(tiled), Clipper2Lib::Area(expected));
}

TEST(TiledUnion, DegenerateInputsAddNothing)
{
    EXPECT_TRUE(Utility::unionPaths64Tiled({}, 4).empty());
    // Two-point paths and a zero-height box fall back to the plain union.
    EXPECT_TRUE(Utility::unionPaths64Tiled({{{0, 0}, {10, 10}}, {{5, 0}, {5, 9}}}, 1).empty());
    const Paths64 flat{{{0, 0}, {100, 0}, {50, 0}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    EXPECT_EQ(Utility::unionPaths64Tiled(flat, 1).size(), 1u);
}

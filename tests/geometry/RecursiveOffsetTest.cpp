// Nested contours offset level by level into outer and hole chains.
#include "geometry/ClipperHelper.h"
#include "geometry/MathConstants.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Utility::ClipperHelper;

namespace {

PathD squarePath(double x0, double y0, double x1, double y1)
{
    return Clipper2Lib::MakePathD({x0, y0, x1, y0, x1, y1, x0, y1});
}

Ring toRing(const PathD& path)
{
    Ring ring;
    for (const auto& p : path)
        ring.emplace_back(p.x, p.y);
    return ring;
}

struct Chains
{
    std::vector<PathsD> outer;
    std::vector<PathsD> holes;
};

Chains runCounted(ClipperHelper& helper, const PathsD& input, int levels, double offset,
                  double fallback, double clineMargin, const PathsD& barrier = {})
{
    Chains chains;
    helper.getContourRecursiveV(chains.holes, chains.outer, input, levels, levels, offset, 4,
                                barrier, fallback, clineMargin);
    return chains;
}

} // namespace

TEST(RecursiveOffset, SquareGivesOneOuterChainAndItsFirstCline)
{
    ClipperHelper helper;
    const Chains chains = runCounted(helper, {squarePath(0, 0, 10, 10)}, 3, -1, -1, 0);
    EXPECT_TRUE(chains.holes.empty());
    ASSERT_EQ(chains.outer.size(), 1u);
    const PathsD& chain = chains.outer[0];
    ASSERT_EQ(chain.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const double inset = i + 1.0;
        EXPECT_TRUE(sameRing(toRing(chain[i]), square(inset, inset, 10 - inset, 10 - inset)));
    }
    // Every later contour starts at its corner nearest the previous start.
    EXPECT_NEAR(helper.GetDistance(chain[0][0], chain[1][0]), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(helper.GetDistance(chain[1][0], chain[2][0]), std::sqrt(2.0), 1e-9);

    const RingList clines = helper.getFirstClines();
    ASSERT_EQ(clines.size(), 1u);
    EXPECT_TRUE(isClosedForm(clines[0]));
    EXPECT_TRUE(sameRing(clines[0], square(1, 1, 9, 9)));
}

TEST(RecursiveOffset, LinkAcrossTheFirstLevelBarrierOpensANewChain)
{
    // The barrier for deeper levels is the input offset by fallback + 0.002:
    // at -1 it is the 8.004 square, which the diagonal link from the 8 x 8
    // pass to the 6 x 6 pass stays inside of ...
    ClipperHelper helper;
    EXPECT_EQ(runCounted(helper, {squarePath(0, 0, 10, 10)}, 3, -1, -1, 0).outer.size(), 1u);

    // ... at -1.5 it is the 7.004 square, which that link crosses, so the
    // 6 x 6 pass starts a chain of its own and the 4 x 4 pass follows it.
    const Chains split = runCounted(helper, {squarePath(0, 0, 10, 10)}, 3, -1, -1.5, 0);
    ASSERT_EQ(split.outer.size(), 2u);
    EXPECT_EQ(split.outer[0].size(), 1u);
    EXPECT_EQ(split.outer[1].size(), 2u);
}

TEST(RecursiveOffset, CallersBarrierGuardsTheFirstLevel)
{
    // An existing chain ending in a large square would take the first level,
    // but a barrier across the link makes the level open a new chain.
    ClipperHelper helper;
    for (bool blocked : {false, true}) {
        Chains chains;
        chains.outer.push_back({squarePath(-10, -10, 20, 20)});
        const PathsD barrier = blocked ? PathsD{squarePath(-5, -5, 15, 15)} : PathsD{};
        helper.getContourRecursiveV(chains.holes, chains.outer, {squarePath(0, 0, 10, 10)}, 1, 1,
                                    -1, 4, barrier, -1, 0);
        EXPECT_EQ(chains.outer.size(), blocked ? 2u : 1u);
    }
}

TEST(RecursiveOffset, SquareWithHoleGivesOuterAndHoleChains)
{
    ClipperHelper helper;
    const PathsD input{squarePath(0, 0, 20, 20),
                       Clipper2Lib::ReversePath(squarePath(8, 8, 12, 12))};
    const Chains chains = runCounted(helper, input, 3, -1, -1, 0);
    ASSERT_EQ(chains.outer.size(), 1u);
    ASSERT_EQ(chains.holes.size(), 1u);
    const PathsD& holes = chains.holes[0];
    ASSERT_EQ(holes.size(), 3u);
    for (size_t i = 1; i < holes.size(); ++i) {
        EXPECT_LT(Clipper2Lib::Area(holes[i]), Clipper2Lib::Area(holes[i - 1]));
        EXPECT_EQ(helper.getPathesPositionalRelationship(holes[i - 1], holes[i]), 1);
    }
    // The first hole starts at its vertex nearest the reference point, the
    // start of the first outer contour (a corner of the 18 x 18 square).
    const auto& start = chains.outer[0][0][0];
    double nearest = 1e9;
    for (const auto& p : holes[0])
        nearest = std::min(nearest, helper.GetDistance(p, start));
    EXPECT_DOUBLE_EQ(helper.GetDistance(holes[0][0], start), nearest);
}

TEST(RecursiveOffset, FirstClinesAccumulateUntilCleared)
{
    ClipperHelper helper;
    runCounted(helper, {squarePath(0, 0, 10, 10)}, 2, -1, -1, 0);
    runCounted(helper, {squarePath(0, 0, 10, 10)}, 2, -1, -1, 0);
    EXPECT_EQ(helper.getFirstClines().size(), 2u);
    helper.clearFirstClines();
    EXPECT_TRUE(helper.getFirstClines().empty());

    // A margin of 0.5 with a first level 3 inside: the first clines are that
    // level pushed back out by 1.
    runCounted(helper, {squarePath(0, 0, 10, 10)}, 1, -3, -3, 0.5);
    const RingList clines = helper.getFirstClines();
    ASSERT_EQ(clines.size(), 1u);
    EXPECT_NEAR(signedArea(clines[0]), 36 - (4 - Math::kPi), 0.03);
}

TEST(RecursiveOffset, NothingToDoAppendsNothing)
{
    ClipperHelper helper;
    for (int levels : {0, -3}) {
        const Chains chains = runCounted(helper, {squarePath(0, 0, 10, 10)}, levels, 1, -1, 0);
        EXPECT_TRUE(chains.outer.empty());
    }
    EXPECT_TRUE(runCounted(helper, {}, 3, -1, -1, 0).outer.empty());
    // The flagged form with a negative count returns at once as well.
    Chains chains;
    helper.getContourRecursive(chains.holes, chains.outer, {squarePath(0, 0, 10, 10)}, -1, 1, true,
                               false, 4, {}, -1, 0);
    EXPECT_TRUE(chains.outer.empty());
    EXPECT_TRUE(helper.getFirstClines().empty());
}

TEST(RecursiveOffset, BadPrecisionRaisesClipperError)
{
    ClipperHelper helper;
    Chains chains;
    EXPECT_THROW(helper.getContourRecursiveV(chains.holes, chains.outer, {squarePath(0, 0, 10, 10)},
                                             2, 2, -1, 9, {}, -1, 0),
                 Clipper2Lib::Clipper2Exception);
}

// Layered offsets of rings and lines, and the point helpers.
#include "geometry/MathConstants.h"
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using Utility::ClipperHelper;
using Utility::EdgeFlag;
using Utility::EdgeFlagNegative;
using Utility::EdgeFlagPositive;

namespace {

// Each inset is the distance from the sides of the 10 x 10 square, so inset 2 expects the ring
// from (2,2) to (8,8). The positive area at the end checks that the ring runs counterclockwise,
// not just that it has the right corners.
void expectClosedSquares(const RingList& rings, const std::vector<double>& insets)
{
    // The size check must come first because the loop indexes insets by ring. A failed ASSERT
    // leaves only this function; the calling test goes on with its next statement.
    ASSERT_EQ(rings.size(), insets.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        const double d = insets[i];
        EXPECT_TRUE(isClosedForm(rings[i])) << "ring " << i;
        EXPECT_TRUE(sameRing(rings[i], square(d, d, 10 - d, 10 - d)))
            << "ring " << i << ": " << describe(rings[i]);
        EXPECT_GT(signedArea(rings[i]), 0.0);
    }
}

// Every vertex lies `distance` from the segment a-b (a stadium outline).
void expectStadium(const Ring& ring, glm::dvec2 a, glm::dvec2 b, double distance, double tolerance)
{
    // The lower bound rejects an empty ring, which would otherwise pass the vertex loop without a
    // single comparison.
    ASSERT_GE(ring.size(), 8u);
    for (const glm::dvec2& p : ring)
        EXPECT_NEAR(distanceToSegment(p, a, b), distance, tolerance) << p.x << "," << p.y;
    // The vertex check alone would accept an outline covering only part of the stadium, so the
    // area is compared too: a strip on both sides of the segment plus two half discs. For length
    // 10 and distance 1 that is 20 + pi, about 23.14, with 0.1 percent allowed because straight
    // edges cut slightly inside the arcs.
    const double fullArea = glm::length(b - a) * 2 * distance + Math::kPi * distance * distance;
    EXPECT_NEAR(signedArea(ring), fullArea, fullArea * 1e-3);
}

} // namespace

TEST(ContourOffset, SquareShrinksLevelByLevel)
{
    const Ring sq = square(0, 0, 10, 10);
    expectClosedSquares(helper.genContourClosedFast(sq, 3, -1.0), {1, 2, 3});
    // The fourth argument replaces the step of the first level only: 2 first, then 1 more per
    // level, giving insets 2, 3 and 4.
    expectClosedSquares(helper.genContourClosedFast(sq, 3, -1.0, -2.0), {2, 3, 4});
    // Given clockwise, the ring is made positive first, so it still shrinks.
    expectClosedSquares(helper.genContourClosedFast(reversed(sq), 3, -1.0), {1, 2, 3});
    // Levels run until the square is used up: 8 x 8, 6 x 6, 4 x 4 ... then nothing.
    expectClosedSquares(helper.genContourClosedFast(sq, 8, -1.0), {1, 2, 3, 4});
}

TEST(ContourOffset, LevelCountOfZeroOrLessGivesNothing)
{
    const Ring sq = square(0, 0, 10, 10);
    EXPECT_TRUE(helper.genContourClosedFast(sq, 0, -1.0).empty());
    // A positive offset grows the outline, so no level would ever come out empty by itself; only
    // the count can make this result empty.
    EXPECT_TRUE(helper.genContourOpenFast(sq, -2, 1.0).empty());
    EXPECT_TRUE(helper.generateContour(Utility::ContourDef{sq, EdgeFlagPositive}, 0, 1.0).empty());
}

TEST(ContourOffset, BadFlagListPrintsErrorAndGivesNothing)
{
    const RingList rings{square(0, 0, 10, 10), square(4, 4, 6, 6)};
    struct Case
    {
        const char* name;
        RingList rings;
        std::vector<EdgeFlag> flags;
    };
    // The first three cases have two, zero and zero positive flags. The last has exactly one, so
    // its failure shows that the length of the flag list counts as well, under the same message.
    const Case cases[] = {
        {"two outer rings", rings, {EdgeFlagPositive, EdgeFlagPositive}},
        {"no outer ring", rings, {EdgeFlagNegative, EdgeFlagNegative}},
        {"no rings", {}, {}},
        {"fewer flags than rings", rings, {EdgeFlagPositive}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const RingList result = helper.genContourClosed(c.rings, c.flags, 3, -1.0);
        // The captured text is fetched before any expectation runs, so a failure message cannot
        // end up in it, and the capture is closed before the next round opens another.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(result.empty()) << c.name;
        EXPECT_EQ(out, "error in EdgeFlag pos_count isnot 1\n") << c.name;
    }
    testing::internal::CaptureStdout();
    EXPECT_TRUE(helper.generateContour(rings, {EdgeFlagPositive}, 2, -1.0).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error in EdgeFlag pos_count isnot 1\n");
}

TEST(ContourOffset, OuterAndHoleGrowTogetherUntilTheyMeet)
{
    // Both squares are passed with the same winding; it is the flag that makes the second one a
    // hole, and it comes back with negative area.
    const RingList rings{square(0, 0, 10, 10), square(4, 4, 6, 6)};
    const RingList result =
        helper.genContourClosed(rings, {EdgeFlagPositive, EdgeFlagNegative}, 6, -1.0);
    // Needed before result[0] and result[1] are read and before begin() + 2 is formed below.
    ASSERT_GE(result.size(), 2u);

    // Level 1: the outer ring shrunk by 1 and the hole grown by 1 (rounded).
    const Ring& outer = signedArea(result[0]) > 0 ? result[0] : result[1];
    // The sign of the area tells the two rings apart, so the test does not depend on their order
    // within the level.
    const Ring& hole = signedArea(result[0]) > 0 ? result[1] : result[0];
    EXPECT_TRUE(sameRing(outer, square(1, 1, 9, 9))) << describe(outer);
    // The 2 x 2 hole grown by 1 has its own area of 4, four 2 x 1 strips and four quarter discs of
    // radius 1: 4 + 8 + pi, about 15.14, negative for a hole.
    EXPECT_NEAR(signedArea(hole), -(4 + 4 * 2 + Math::kPi), 0.01);

    // Level 2: the 6 x 6 outline and the hole grown to touch it leave only the
    // four corners beside the hole's rounded corners; level 3 removes those.
    const RingList rest(result.begin() + 2, result.end());
    double netArea = 0;
    for (const Ring& ring : rest)
        netArea += signedArea(ring);
    // Level 2 leaves 36 for the outline minus 4 + 16 + 4 pi for the hole grown by 2, that is 16 -
    // 4 pi, about 3.43. Summing signed areas gives the same number whether the rest arrives as
    // four corner pieces or as an outline with a hole.
    EXPECT_NEAR(netArea, 4 * (4 - Math::kPi), 0.02);
}

TEST(ContourOffset, OpenLineBecomesStadiumsOneHalfOffsetApart)
{
    const Ring line{{0, 0}, {10, 0}};
    // An open line is widened to both sides, so an offset of 2 puts the outline 1 away from the
    // line, and the second level 2 away.
    const RingList result = helper.genContourOpenFast(line, 2, 2.0);
    ASSERT_EQ(result.size(), 2u);
    for (const Ring& ring : result)
        EXPECT_TRUE(isClosedForm(ring));
    expectStadium(result[0], line[0], line[1], 1.0, 2e-4);
    expectStadium(result[1], line[0], line[1], 2.0, 2e-3);

    // A first offset of 6 gives distance 3; the next level adds half of 2 and reaches 4.
    const RingList first = helper.genContourOpenFast(line, 2, 2.0, 6.0);
    ASSERT_EQ(first.size(), 2u);
    expectStadium(first[0], line[0], line[1], 3.0, 2e-4);
    expectStadium(first[1], line[0], line[1], 4.0, 2e-3);
}

TEST(ContourOffset, NearlyClosedLineDropsTheBandsHole)
{
    // A square outline open by 0.5 at one corner: the band closes the gap and
    // its inner hole (a negative ring) is not kept.
    const Ring line{{0.5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.0}};
    const RingList result = helper.genContourOpenFast(line, 3, 1.0);
    ASSERT_EQ(result.size(), 3u);
    // At offset 1 the first band reaches 0.5 beyond the 10 x 10 outline, an area just under 11 x
    // 11. The bound of 100 therefore accepts outer outlines and fails for a band's negative inner
    // ring.
    for (const Ring& ring : result)
        EXPECT_GT(signedArea(ring), 100.0);
    EXPECT_LT(signedArea(result[0]), signedArea(result[1]));
    EXPECT_LT(signedArea(result[1]), signedArea(result[2]));
}

// The single-contour and the list forms both print how many rings they made. The 4 x 4 square
// shrinks to 1 x 1 at inset 1.5; a second level would need inset 3, more than half the side, so
// the run ends with one ring out of three.
TEST(ContourOffset, GenerateContourCountsAndStopsOnEmptyLevel)
{
    const Utility::ContourDef sq{square(0, 0, 4, 4), EdgeFlagPositive};
    testing::internal::CaptureStdout();
    const RingList result = helper.generateContour(sq, 3, -1.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "contour count:1\n");
    ASSERT_EQ(result.size(), 1u);
    // Unlike the rings of genContourClosedFast, these do not repeat their first point at the end.
    EXPECT_FALSE(isClosedForm(result[0]));
    EXPECT_TRUE(sameRing(result[0], square(1.5, 1.5, 2.5, 2.5)));

    // Offset 0 repeats the oriented input at every level.
    testing::internal::CaptureStdout();
    const RingList same =
        helper.generateContour(RingList{reversed(sq.points)}, {EdgeFlagPositive}, 3, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "contour count:3\n");
    ASSERT_EQ(same.size(), 3u);
    // Vertices are compared exactly and in order, so offset 0 must return the coordinates
    // untouched apart from the turn to positive winding.
    for (const Ring& ring : same)
        EXPECT_EQ(ring, sq.points);
}

TEST(ContourOffset, ToClineAndIsPositive)
{
    // With no points there is no first point to repeat, even though closing is requested.
    EXPECT_TRUE(helper.toCline({}, true).empty());
    const Clipper2Lib::PathD path = Clipper2Lib::MakePathD({0, 0, 1, 0, 1, 1});
    EXPECT_EQ(helper.toCline(path, false), (Ring{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(helper.toCline(path, true), (Ring{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_TRUE(helper.isPositive(square(0, 0, 1, 1)));
    EXPECT_FALSE(helper.isPositive(reversed(square(0, 0, 1, 1))));
    // Two points enclose no area, and zero counts as positive.
    EXPECT_TRUE(helper.isPositive(Ring{{0, 0}, {1, 1}}));
}

TEST(ContourOffset, PointHelpers)
{
    using P = Clipper2Lib::PointD;
    // Indices wrap in both directions: -1 is the last of five and -10 lands on 0. The plain C++
    // remainder would give -1 for the first. A size of 0 yields 0 instead of a division by zero.
    EXPECT_EQ(ClipperHelper::SafeIndex(-1, 5), 4);
    EXPECT_EQ(ClipperHelper::SafeIndex(7, 5), 2);
    EXPECT_EQ(ClipperHelper::SafeIndex(-10, 5), 0);
    EXPECT_EQ(ClipperHelper::SafeIndex(3, 0), 0);

    EXPECT_DOUBLE_EQ(ClipperHelper::DistSq(P{1, 2}, P{4, 6}), 25.0);
    EXPECT_DOUBLE_EQ(ClipperHelper::Dot(P{1, 2}, P{3, 4}), 11.0);
    EXPECT_EQ(ClipperHelper::Sub(P{1, 2}, P{3, 5}), (P{-2, -3}));

    // With both line points equal there is no direction, so the distance to that point is taken:
    // sqrt(9 + 16) = 5.
    EXPECT_DOUBLE_EQ(ClipperHelper::DistToLine(P{3, 4}, P{0, 0}, P{0, 0}), 5.0);
    EXPECT_DOUBLE_EQ(ClipperHelper::DistToLine(P{5, 3}, P{0, 0}, P{1, 0}), 3.0); // infinite line
    EXPECT_DOUBLE_EQ(ClipperHelper::GetProjectionT(P{3, 4}, P{1, 1}, P{1, 1}), 0.0);
    // The parameter is not clamped to the segment: (-1 * 2) / 4 = -0.5 lies before its start, and
    // 2.0 below lies one length past its end.
    EXPECT_DOUBLE_EQ(ClipperHelper::GetProjectionT(P{-1, 7}, P{0, 0}, P{2, 0}), -0.5);
    EXPECT_DOUBLE_EQ(ClipperHelper::GetProjectionT(P{4, 1}, P{0, 0}, P{2, 0}), 2.0);
}

TEST(ContourOffset, FindCutIndex)
{
    EXPECT_EQ(ClipperHelper::FindCutIndex(Clipper2Lib::MakePathD({0, 0, 1, 1}), {0, 0}), 0);
    // A 12-gon on a circle: a point just outside vertex 5 cuts the path there.
    Clipper2Lib::PathD circle;
    for (int i = 0; i < 12; ++i)
        circle.emplace_back(10 * std::cos(i * Math::kPi / 6), 10 * std::sin(i * Math::kPi / 6));
    // Vertex 5 sits at 150 degrees, 1 away from the point at radius 11; its neighbours are about
    // 5.5 away, so rounding cannot change the answer.
    EXPECT_EQ(ClipperHelper::FindCutIndex(
                  circle, {11 * std::cos(5 * Math::kPi / 6), 11 * std::sin(5 * Math::kPi / 6)}),
              5);
}

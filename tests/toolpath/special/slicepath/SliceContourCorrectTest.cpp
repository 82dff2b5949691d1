// Cutter-radius correction of one slice's outlines: grown outers merged,
// shrunk holes with their islands cut out, flags from the orientation.
#include "toolpath/special/slicepath/SliceContourCorrection.h"

#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace slicetest;

namespace {

const struct Contour* findByFlag(const std::vector<struct Contour>& list, bool outer)
{
    for (const struct Contour& c : list)
        if (c.external == outer)
            return &c;
    return nullptr;
}

} // namespace

TEST(SliceContourCorrect, AnOuterSquareGrowsByTheRadiusWithRoundCorners)
{
    std::vector<struct Contour> list{rectangle(0, 0, 10, 10, false, 2.5f)};
    correctContourPaths(list, 1.0f);
    ASSERT_EQ(list.size(), 1u);
    const struct Contour& c = list[0];
    EXPECT_TRUE(c.external);
    EXPECT_FALSE(c.clockwise);
    // 100 + 4 sides of 10 + a full circle of radius 1. Simplifying at 0.05
    // leaves three chords a corner, which cut off about 0.18 each.
    const double exact = 100.0 + 40.0 + Math::kPi;
    EXPECT_LE(signedArea(c), exact);
    EXPECT_GE(signedArea(c), exact - 0.8);
    // Every vertex stays on the arc or the side: 1 from the square.
    for (const glm::vec3& p : c.points) {
        const float dx = std::max({0.0f - p.x, 0.0f, p.x - 10.0f});
        const float dy = std::max({0.0f - p.y, 0.0f, p.y - 10.0f});
        EXPECT_NEAR(std::hypot(dx, dy), 1.0f, 0.02f) << p.x << " " << p.y;
        EXPECT_EQ(p.z, 2.5f);
    }
}

TEST(SliceContourCorrect, AHoleShrinksIntoAClockwiseWall)
{
    std::vector<struct Contour> list{rectangle(0, 0, 10, 10, true)};
    correctContourPaths(list, 1.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].external);
    EXPECT_TRUE(list[0].clockwise);
    EXPECT_NEAR(signedArea(list[0]), -64.0, 0.05);
    const Extent e = extent(list[0]);
    EXPECT_NEAR(e.minX, 1.0f, 0.02f);
    EXPECT_NEAR(e.maxX, 9.0f, 0.02f);
}

TEST(SliceContourCorrect, AHoleNarrowerThanTheCutterVanishesWithItsIslands)
{
    std::vector<struct Contour> list{rectangle(0, 0, 1.5f, 20, true), rectangle(0.5f, 5, 1.0f, 6)};
    correctContourPaths(list, 1.0f);
    EXPECT_TRUE(list.empty());
}

TEST(SliceContourCorrect, AnIslandInAHoleComesOutAnticlockwiseAndOuter)
{
    // A part with a pocket (hole 2..18) holding a post (8..12): the outer
    // grows, the pocket wall shrinks, the post's grown outline is cut out.
    std::vector<struct Contour> list{rectangle(8, 8, 12, 12), rectangle(0, 0, 20, 20),
                                     rectangle(2, 2, 18, 18, true)};
    correctContourPaths(list, 1.0f);
    ASSERT_EQ(list.size(), 3u);
    int walls = 0, islands = 0, outers = 0;
    for (const struct Contour& c : list) {
        const double area = signedArea(c);
        EXPECT_EQ(c.clockwise, area < 0.0);
        EXPECT_EQ(c.external, area >= 0.0);
        const Extent e = extent(c);
        if (c.clockwise) {
            ++walls; // the pocket wall, 3..17
            EXPECT_NEAR(e.minX, 3.0f, 0.02f);
            EXPECT_NEAR(e.maxX, 17.0f, 0.02f);
        } else if (e.minX > 0.0f) {
            ++islands; // the post grown to 7..13
            EXPECT_NEAR(e.minX, 7.0f, 0.02f);
            EXPECT_NEAR(e.maxX, 13.0f, 0.02f);
        } else {
            ++outers;
            EXPECT_NEAR(e.minX, -1.0f, 0.02f);
        }
    }
    EXPECT_EQ(walls, 1);
    EXPECT_EQ(islands, 1);
    EXPECT_EQ(outers, 1);
    // The outer part comes last, after the hole's paths.
    EXPECT_LT(extent(list.back()).minX, 0.0f);
}

TEST(SliceContourCorrect, InputFlagsAreIgnored)
{
    struct Contour ccwFlaggedHole = rectangle(0, 0, 10, 10);
    ccwFlaggedHole.external = false;
    ccwFlaggedHole.clockwise = true;
    struct Contour cwFlaggedOuter = rectangle(30, 0, 40, 10, true);
    cwFlaggedOuter.external = true;
    std::vector<struct Contour> list{ccwFlaggedHole, cwFlaggedOuter};
    correctContourPaths(list, 1.0f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].external); // the clockwise one, a hole, first
    EXPECT_NEAR(extent(list[0]).minX, 31.0f, 0.02f);
    EXPECT_TRUE(list[1].external);
    EXPECT_NEAR(extent(list[1]).minX, -1.0f, 0.02f);
}

TEST(SliceContourCorrect, OverlappingGrownOutersMergeAndSliversAreDropped)
{
    // Two squares 1.5 apart merge at r 1; a 0.2 x 0.4 sliver hole (area
    // 0.08) and a zero-area outer drop out at r 0.
    std::vector<struct Contour> merged{rectangle(0, 0, 5, 5), rectangle(6.5f, 0, 11.5f, 5)};
    correctContourPaths(merged, 1.0f);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_NEAR(extent(merged[0]).maxX, 12.5f, 0.02f);

    std::vector<struct Contour> slivers{rectangle(0, 0, 0.2f, 0.4f, true),
                                        rectangle(10, 10, 10.25f, 10.25f)};
    correctContourPaths(slivers, 0.0f);
    EXPECT_TRUE(slivers.empty());
}

TEST(SliceContourCorrect, EveryPointTakesTheFirstPointsHeight)
{
    std::vector<struct Contour> list{rectangle(0, 0, 10, 10, false, 3.0f),
                                     rectangle(20, 0, 30, 10, true, 7.0f)};
    correctContourPaths(list, 0.5f);
    ASSERT_EQ(list.size(), 2u);
    for (const struct Contour& c : list)
        for (const glm::vec3& p : c.points)
            EXPECT_EQ(p.z, 3.0f);
}

TEST(SliceContourCorrect, EmptyInputAndRangeErrorsLeaveTheListUnchanged)
{
    std::vector<struct Contour> empty;
    correctContourPaths(empty, 1.0f);
    EXPECT_TRUE(empty.empty());

    std::vector<struct Contour> pointless{ring({}), rectangle(0, 0, 1, 1)};
    correctContourPaths(pointless, 1.0f);
    ASSERT_EQ(pointless.size(), 2u);
    EXPECT_TRUE(pointless[0].points.empty());

    std::vector<struct Contour> far{rectangle(0, 0, 10, 10), rectangle(0, 0, 1e17f, 10)};
    far[0].external = true;
    const std::vector<struct Contour> before = far;
    try {
        correctContourPaths(far, 1.0f);
        FAIL() << "a point at 1e17 accepted";
    } catch (const Clipper2Lib::Clipper2Exception& e) {
        EXPECT_STREQ(e.what(), "Values exceed permitted range");
    }
    ASSERT_EQ(far.size(), before.size());
    for (std::size_t i = 0; i < far.size(); ++i) {
        EXPECT_EQ(far[i].points, before[i].points);
        EXPECT_EQ(far[i].external, before[i].external);
    }
}

TEST(SliceContourCorrect, ShortContoursAreHolesThatHoldNothing)
{
    // A two-point contour has no area: a hole with no region, so the outer
    // whose first point it cannot contain is grown on its own.
    std::vector<struct Contour> list{ring({{0, 0}, {10, 0}}), rectangle(2, -2, 8, 2)};
    correctContourPaths(list, 1.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].external);
    EXPECT_NEAR(extent(list[0]).minX, 1.0f, 0.02f);
    EXPECT_EQ(findByFlag(list, false), nullptr);
}

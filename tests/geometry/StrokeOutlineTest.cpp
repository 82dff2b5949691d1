// Band outlines of lines, self-union of one ring and the single offset.
#include "geometry/MathConstants.h"
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;

namespace {

bool onHundredths(double v)
{
    return std::abs(v * 100 - std::round(v * 100)) < 1e-6;
}

} // namespace

TEST(StrokeOutline, LineBecomesPositiveStadiumOnHundredthsGrid)
{
    const RingList result = helper.genContourSimple({{0, 0}, {10, 0}}, 2.0);
    ASSERT_EQ(result.size(), 1u);
    const Ring& ring = result[0];
    EXPECT_TRUE(isClosedForm(ring));
    EXPECT_GT(signedArea(ring), 0.0);
    EXPECT_NEAR(signedArea(ring), 20 + Math::kPi, 0.05); // chords cut the round caps
    for (const glm::dvec2& p : ring) {
        EXPECT_TRUE(onHundredths(p.x) && onHundredths(p.y)) << p.x << "," << p.y;
        EXPECT_NEAR(distanceToSegment(p, {0, 0}, {10, 0}), 1.0, 0.01);
    }
    // A negative width draws the same band.
    ASSERT_EQ(helper.genContourSimple({{0, 0}, {10, 0}}, -2.0).size(), 1u);
}

TEST(StrokeOutline, TooShortInputsGiveNothing)
{
    EXPECT_TRUE(helper.genContourSimple({{1, 1}}, 2.0).empty());
    EXPECT_TRUE(helper.genContourUnion({{1, 1}}).empty());
    // A loop of |area| <= 0.0001 is dropped.
    EXPECT_TRUE(helper.genContourUnion({{0, 0}, {0.01, 0}, {0.01, 0.005}}).empty());
}

TEST(StrokeOutline, ClosedLoopGivesOuterAndInnerRingsBothPositive)
{
    const Ring loop{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const RingList result = helper.genContourSimple(loop, 1.0);
    ASSERT_EQ(result.size(), 2u);
    std::vector<double> areas{signedArea(result[0]), signedArea(result[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 81.0, 0.01);                        // the 9 x 9 inner ring
    EXPECT_NEAR(areas[1], 121.0 - (1 - Math::kPi / 4), 0.03); // 11 x 11, corners rounded
}

TEST(StrokeOutline, BowTieSplitsIntoTwoTriangles)
{
    const RingList result = helper.genContourUnion({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    ASSERT_EQ(result.size(), 2u);
    for (const Ring& ring : result) {
        EXPECT_TRUE(isClosedForm(ring));
        EXPECT_NEAR(std::abs(signedArea(ring)), 1.0, 1e-6);
        EXPECT_NE(std::find(ring.begin(), ring.end(), glm::dvec2(1, 1)), ring.end());
    }
    // A ring given in closed form gives the same rings.
    EXPECT_EQ(helper.genContourUnion({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}).size(), 2u);
}

TEST(StrokeOutline, SingleOffsetKeepsLargestRing)
{
    EXPECT_TRUE(helper.generateLineContour(square(0, 0, 4, 4), -3.0).empty());
    EXPECT_TRUE(sameRing(helper.generateLineContour(square(0, 0, 4, 4), -1.0), square(1, 1, 3, 3)));

    // A dumbbell whose 0.5-wide bar vanishes when shrunk by 0.5: of the two
    // rings left, the one of the larger (6 x 6) bell stands for the offset
    // (with a small round bump where the bar met it).
    const Ring dumbbell{{0, 0},  {4, 0},  {4, 1.75},  {10, 1.75}, {10, -1}, {16, -1},
                        {16, 5}, {10, 5}, {10, 2.25}, {4, 2.25},  {4, 4},   {0, 4}};
    const Ring ring = helper.generateLineContour(dumbbell, -0.5);
    EXPECT_FALSE(isClosedForm(ring));
    EXPECT_NEAR(signedArea(ring), 25.0, 0.05);
    for (const glm::dvec2& p : ring)
        EXPECT_GT(p.x, 10.4);
}

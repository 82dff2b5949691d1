// Closed contour maps: pocket passes gathered into chains, both variants.
#include "geometry/ClipperHelper.h"
#include "geometry/MathConstants.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using Utility::ClipperHelper;
using Utility::ContourMap;
using Utility::EdgeFlagNegative;
using Utility::EdgeFlagPositive;

namespace {

void expectNestedSquares(const RingList& chain, const std::vector<double>& sides)
{
    ASSERT_EQ(chain.size(), sides.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        const double inset = (10 - sides[i]) / 2;
        EXPECT_TRUE(isClosedForm(chain[i]));
        EXPECT_TRUE(sameRing(chain[i], square(inset, inset, 10 - inset, 10 - inset)))
            << "ring " << i << ": " << describe(chain[i]);
        if (i > 0) {
            // Each ring starts at its corner nearest the previous start.
            const double step = (sides[i - 1] - sides[i]) / 2;
            EXPECT_NEAR(glm::length(chain[i].front() - chain[i - 1].front()), step * std::sqrt(2.0),
                        1e-6);
        }
    }
}

const RingList squareWithHole{square(0, 0, 10, 10), reversed(square(4, 4, 6, 6))};

} // namespace

TEST(ContourMap, SquareGivesOneChainOfNestedPasses)
{
    ClipperHelper helper;
    const ContourMap map =
        helper.genContourClosedMap({square(0, 0, 10, 10)}, {EdgeFlagPositive}, 3, -1, -1, 0);
    ASSERT_EQ(map.size(), 1u);
    expectNestedSquares(map.at(0), {8, 6, 4});
    EXPECT_TRUE(helper.getFirstClines().empty());

    // Given clockwise, the outer contour is turned first: same passes.
    const ContourMap turned = helper.genContourClosedMap({reversed(square(0, 0, 10, 10))},
                                                         {EdgeFlagPositive}, 3, -1, -1, 0);
    ASSERT_EQ(turned.size(), 1u);
    expectNestedSquares(turned.at(0), {8, 6, 4});
}

TEST(ContourMap, FastFormPrintsItsParameterLine)
{
    ClipperHelper helper;
    testing::internal::CaptureStdout();
    const ContourMap map = helper.genContourClosedMapFast(square(0, 0, 10, 10), 3, -1, -1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "offset=-1,offset_first=-1,sencond_radio=0,maxcount=3\n");
    ASSERT_EQ(map.size(), 1u);
    expectNestedSquares(map.at(0), {8, 6, 4});

    testing::internal::CaptureStdout();
    helper.genContourClosedMapFastNew(square(0, 0, 10, 10), 3, -1, -1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The distance from p to the nearest edge of a ring, in open or closed form.
double distanceToRing(const glm::dvec2& p, const Ring& ring)
{
    double nearest = 1e300;
    for (size_t i = 0; i < ring.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, ring[i], ring[(i + 1) % ring.size()]));
    return nearest;
}

TEST(RingMapSpacing, ConsecutiveRingsLieTheStepApart)
{
    // A square and an L (whose inner corner the rings round off in arcs), at
    // steps larger than, equal to and smaller than the first offset.
    const Ring ell{{0, 0}, {30, 0}, {30, 12}, {12, 12}, {12, 30}, {0, 30}, {0, 0}};
    struct Case
    {
        const char* name;
        Ring outline;
        double step;
        double first;
        int count;
    };
    const Case cases[] = {
        {"square", square(0, 0, 20, 20), -2, -1, 4},
        {"square", square(0, 0, 20, 20), -3, -1, 3},
        {"square", square(0, 0, 20, 20), -1, -1, 5},
        {"L", ell, -2, -1, 3},
        {"L", ell, -1.5, -0.5, 4},
    };
    // The chord error of the arcs: far below a thousandth of a millimetre.
    constexpr double kArcTolerance = 1e-3;
    for (const Case& c : cases) {
        ClipperHelper helper;
        const ContourMap map = helper.genContourClosedMap({c.outline}, {EdgeFlagPositive}, c.count,
                                                          c.step, c.first, 0);
        ASSERT_EQ(map.size(), 1u) << c.name << " step " << c.step;
        const RingList& chain = map.at(0);
        ASSERT_EQ(chain.size(), static_cast<size_t>(c.count)) << c.name << " step " << c.step;
        std::vector<Ring> rings{c.outline};
        rings.insert(rings.end(), chain.begin(), chain.end());
        for (size_t k = 1; k < rings.size(); ++k) {
            const double expected = k == 1 ? std::abs(c.first) : std::abs(c.step);
            // Every point of a ring, vertices and edge midpoints, lies the
            // step from the ring before it.
            const Ring& ring = rings[k];
            for (size_t i = 0; i + 1 < ring.size(); ++i)
                for (const glm::dvec2& p : {ring[i], 0.5 * (ring[i] + ring[i + 1])})
                    EXPECT_NEAR(distanceToRing(p, rings[k - 1]), expected, kArcTolerance)
                        << c.name << " step " << c.step << ", ring " << k << " at (" << p.x << ", "
                        << p.y << ")";
        }
    }
}

TEST(ContourMap, RegionSmallerThanTheStepMakesNoPass)
{
    ClipperHelper helper;
    EXPECT_TRUE(
        helper.genContourClosedMap({square(0, 0, 1, 1)}, {EdgeFlagPositive}, 3, -1, -1, 0).empty());
    EXPECT_TRUE(helper.getFirstClines().empty());

    EXPECT_TRUE(helper.genContourClosedMap({square(0, 0, 1, 1)}, {EdgeFlagPositive}, 3, -1, -1, 0.5)
                    .empty());
    const RingList clines = helper.getFirstClines();
    ASSERT_EQ(clines.size(), 1u);
    EXPECT_TRUE(isClosedForm(clines[0]));
    EXPECT_TRUE(sameRing(clines[0], square(0, 0, 1, 1)));
}

TEST(ContourMap, BadFlagsPrintTheMessageAndGiveNothing)
{
    ClipperHelper helper;
    const RingList two{square(0, 0, 10, 10), square(20, 0, 30, 10)};
    struct Case
    {
        RingList rings;
        std::vector<Utility::EdgeFlag> flags;
    };
    const Case cases[] = {
        {two, {EdgeFlagPositive, EdgeFlagPositive}},
        {two, {EdgeFlagNegative, EdgeFlagNegative}},
        {{}, {}},
        {two, {EdgeFlagPositive}}, // fewer flags than contours
    };
    for (const Case& c : cases) {
        for (int variant = 0; variant < 2; ++variant) {
            testing::internal::CaptureStdout();
            const ContourMap map =
                variant == 0 ? helper.genContourClosedMap(c.rings, c.flags, 3, -1, -1, 0.5)
                             : helper.genContourClosedMapNew(c.rings, c.flags, 3, -1, -1, 0.5);
            EXPECT_EQ(testing::internal::GetCapturedStdout(),
                      "error in EdgeFlag pos_count isnot 1\n");
            EXPECT_TRUE(map.empty());
        }
    }
    EXPECT_TRUE(helper.getFirstClines().empty());
    // A pass count of 0 is silent.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(helper.genContourClosedMap({}, {}, 0, -1, -1, 0).empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ContourMap, HoleChainComesAfterOuterChainOutermostFirst)
{
    ClipperHelper helper;
    const ContourMap map = helper.genContourClosedMap(
        squareWithHole, {EdgeFlagPositive, EdgeFlagNegative}, 2, -1, -1, 0);
    ASSERT_EQ(map.size(), 2u);
    ASSERT_EQ(map.at(0).size(), 2u);
    EXPECT_TRUE(sameRing(map.at(0)[0], square(1, 1, 9, 9)));
    EXPECT_GT(signedArea(map.at(0)[0]), 0);
    // Hole rings from the last (largest) to the first, each turned round.
    const RingList& holes = map.at(1);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_GT(signedArea(holes[0]), signedArea(holes[1]));
    EXPECT_GT(signedArea(holes[1]), 0);
    EXPECT_NEAR(signedArea(holes[1]), 4 + 8 + Math::kPi, 0.01);
}

TEST(ContourMap, SecondVariantKeysOuterAndHoleRings)
{
    ClipperHelper helper;
    const ContourMap plain =
        helper.genContourClosedMapNew({square(0, 0, 10, 10)}, {EdgeFlagPositive}, 3, -1, -1, 0);
    ASSERT_EQ(plain.size(), 1u);
    expectNestedSquares(plain.at(0), {8, 6, 4});

    const ContourMap holed = helper.genContourClosedMapNew(
        squareWithHole, {EdgeFlagPositive, EdgeFlagNegative}, 2, -1, -1, 0);
    ASSERT_EQ(holed.size(), 2u);
    ASSERT_EQ(holed.at(1).size(), 2u);
    // Hole rings as produced: smallest first, negative.
    EXPECT_LT(signedArea(holed.at(1)[0]), 0);
    EXPECT_GT(signedArea(holed.at(1)[0]), signedArea(holed.at(1)[1]));
}

TEST(ContourMap, SecondVariantTakesShortStepWhenAPassChangesTooMuch)
{
    // Step -4 from the 8 x 8 pass leaves nothing: the area lost exceeds a disk
    // of radius 2, so the pass shrinks by 0.4 x offset_first instead.
    ClipperHelper helper;
    const ContourMap map =
        helper.genContourClosedMapNew({square(0, 0, 10, 10)}, {EdgeFlagPositive}, 3, -4, -1, 0);
    ASSERT_EQ(map.size(), 1u);
    expectNestedSquares(map.at(0), {8, 7.2, 6.4});
}

TEST(ContourMap, NegativePassCountsReturnAtOnce)
{
    ClipperHelper helper;
    EXPECT_TRUE(helper.genContourClosedMap({square(0, 0, 10, 10)}, {EdgeFlagPositive}, -1, 1, 1, 0)
                    .empty());
    EXPECT_TRUE(
        helper.genContourClosedMapNew({square(0, 0, 10, 10)}, {EdgeFlagPositive}, -1, 1, 1, 0)
            .empty());
}

TEST(ContourMap, FirstClinesOnlyWithAFirstOffset)
{
    ClipperHelper helper;
    helper.genContourClosedMap({square(0, 0, 10, 10)}, {EdgeFlagPositive}, 3, -1, 0, 0.5);
    EXPECT_TRUE(helper.getFirstClines().empty());

    // With offset_first: the input ring, then the first pass pushed out to
    // 4 x 0.1 inside the input.
    helper.genContourClosedMap({square(0, 0, 10, 10)}, {EdgeFlagPositive}, 3, -1, -1, 0.1);
    const RingList clines = helper.getFirstClines();
    ASSERT_EQ(clines.size(), 2u);
    EXPECT_TRUE(sameRing(clines[0], square(0, 0, 10, 10)));
    EXPECT_NEAR(signedArea(clines[1]), 9.2 * 9.2 - (0.6 * 0.6) * (4 - Math::kPi), 0.01);
}

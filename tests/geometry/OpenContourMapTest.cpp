// Open contour maps: bands around open lines, level by level.
#include "geometry/MathConstants.h"
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using Utility::ClipperHelper;
using Utility::ContourMap;

namespace {

const Ring stroke{{0, 0}, {10, 0}};

void expectRingAt(const Ring& ring, double distance, double tolerance)
{
    ASSERT_GE(ring.size(), 8u);
    EXPECT_FALSE(isClosedForm(ring));
    for (const glm::dvec2& p : ring)
        EXPECT_NEAR(distanceToSegment(p, stroke[0], stroke[1]), distance, tolerance);
}

} // namespace

TEST(OpenMap, LevelsGrowAroundTheStroke)
{
    const ContourMap map = helper.genContourOpenMapFast(stroke, 3, 2, 2);
    ASSERT_EQ(map.size(), 1u);
    const RingList& rings = map.at(0);
    ASSERT_EQ(rings.size(), 3u);
    expectRingAt(rings[0], 1, 2e-4);
    expectRingAt(rings[1], 2, 2e-3);
    expectRingAt(rings[2], 3, 4e-3);

    // A negative step grows the rings just the same.
    const ContourMap negative = helper.genContourOpenMapFast(stroke, 3, -2, 2);
    ASSERT_EQ(negative.at(0).size(), 3u);
    expectRingAt(negative.at(0)[2], 3, 4e-3);
}

TEST(OpenMap, CountsAndZeroFirstOffset)
{
    EXPECT_TRUE(helper.genContourOpenMapFast(stroke, 0, 2, 2).empty());
    EXPECT_TRUE(helper.genContourOpenMapFast(stroke, -2, 2, 2).empty());
    EXPECT_EQ(helper.genContourOpenMapFast(stroke, 1, 2, 2).at(0).size(), 1u);
    EXPECT_TRUE(helper.genContourOpenMap({}, 2, 2, 2).at(0).empty());

    // offset_first 0: the prepared input itself comes first (a clockwise
    // contour of three or more points turned round), then it grows.
    const Ring clockwise = reversed(square(0, 0, 4, 4));
    const ContourMap map = helper.genContourOpenMapFast(clockwise, 2, 2, 0);
    ASSERT_EQ(map.at(0).size(), 2u);
    EXPECT_EQ(map.at(0)[0], square(0, 0, 4, 4));
    EXPECT_NEAR(signedArea(map.at(0)[1]), 16 + 4 * 4 * 1 + Math::kPi, 0.03);
}

TEST(OpenMap, OneSidedSeriesKeepsOppositeSidesForOppositeSigns)
{
    std::vector<bool> aboveFor;
    for (double d : {2.0, -2.0}) {
        const ContourMap map = helper.genContourOpenMapFastNew(stroke, 1, d, d);
        ASSERT_EQ(map.at(0).size(), 1u);
        const Ring& side = map.at(0)[0];
        ASSERT_GE(side.size(), 2u);
        // The straight part lies 1 from the line, on one side only.
        int above = 0, below = 0;
        for (const glm::dvec2& p : side) {
            above += p.y > 0.5 ? 1 : 0;
            below += p.y < -0.5 ? 1 : 0;
        }
        EXPECT_TRUE((above > 0) != (below > 0)) << "d = " << d;
        aboveFor.push_back(above > 0);
    }
    EXPECT_NE(aboveFor[0], aboveFor[1]);
}

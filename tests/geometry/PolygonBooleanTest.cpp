// Unions, differences and intersections of ring lists.
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using Clipper2Lib::MakePathD;
using Clipper2Lib::PathD;

namespace {

// Small squares with known overlaps go through the helper's boolean operations, and the results
// are judged mainly by ring count, area and winding, which do not depend on where a ring starts.
// The area sum here is unsigned, so a hole would add to it instead of reducing it; tests that care
// about holes use signedArea or winding. Results follow two conventions: the plain unions, pair
// operations and difference give rings that pass isClosedForm, while unionMeshes2 and
// intersectMeshes give single-precision rings that do not.
double totalAbsArea(const RingList& rings)
{
    double total = 0;
    for (const Ring& ring : rings)
        total += std::abs(signedArea(ring));
    return total;
}

bool singlePrecision(const RingList& rings)
{
    // A coordinate passes when it survives the trip through float unchanged: 0.5 does, 0.1 as a
    // double does not.
    for (const Ring& ring : rings)
        for (const glm::dvec2& p : ring)
            if (static_cast<double>(static_cast<float>(p.x)) != p.x ||
                static_cast<double>(static_cast<float>(p.y)) != p.y)
                return false;
    return true;
}

} // namespace

TEST(PolygonBoolean, CountFormCutsLaterRingsOutOfBodies)
{
    const RingList rings{square(0, 0, 2, 2), square(1, 1, 3, 3)};

    const RingList merged = helper.unionMeshes(rings, 2);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(isClosedForm(merged[0]));
    // Two squares of area 4 sharing a unit square: 4 + 4 - 1 = 7.
    EXPECT_NEAR(signedArea(merged[0]), 7.0, 1e-9);

    // n = 1: the second ring cuts the overlap out of the first and fills
    // its own part outside it.
    const RingList cut = helper.unionMeshes(rings, 1);
    // Each square loses the shared unit square, leaving 3 + 3.
    EXPECT_NEAR(totalAbsArea(cut), 6.0, 1e-9);
    EXPECT_EQ(winding(cut, {1.5, 1.5}), 0);
    EXPECT_NE(winding(cut, {0.5, 0.5}), 0);
    EXPECT_NE(winding(cut, {2.5, 2.5}), 0);

    // n = 0: every ring negative fills the same region as all positive.
    const RingList negative = helper.unionMeshes(rings, 0);
    EXPECT_NEAR(totalAbsArea(negative), 7.0, 1e-9);
    EXPECT_EQ(negative.size(), 1u);
}

TEST(PolygonBoolean, OrientationFlagDecidesWhetherHolesSurvive)
{
    const RingList rings{square(0, 0, 10, 10), reversed(square(4, 4, 6, 6))};
    const RingList kept = helper.unionMeshes(rings, true);
    ASSERT_EQ(kept.size(), 2u);
    // The sum is 100 - 4, which works out only if the hole winds opposite to the outline.
    EXPECT_NEAR(signedArea(kept[0]) + signedArea(kept[1]), 96.0, 1e-9);
    EXPECT_EQ(winding(kept, {5, 5}), 0);

    // Without the flag the reversed inner ring counts as filled, so it disappears into the outline
    // and the full 100 remains.
    const RingList filled = helper.unionMeshes(rings, false);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_NEAR(signedArea(filled[0]), 100.0, 1e-9);
}

TEST(PolygonBoolean, PairOperationsKeepTheLargestRing)
{
    // Disjoint squares: the union has two rings; the larger one is kept.
    const RingList u = helper.unionMesh(square(0, 0, 1, 1), reversed(square(5, 5, 8, 8)));
    ASSERT_EQ(u.size(), 1u);
    // The larger square is the second argument and runs the other way round, so neither position
    // nor direction decides which ring is kept.
    EXPECT_NEAR(std::abs(signedArea(u[0])), 9.0, 1e-9);
    EXPECT_TRUE(isClosedForm(u[0]));

    // Overlapping: a single merged ring.
    const RingList overlap = helper.unionMesh(square(0, 0, 2, 2), square(1, 1, 3, 3));
    ASSERT_EQ(overlap.size(), 1u);
    EXPECT_NEAR(std::abs(signedArea(overlap[0])), 7.0, 1e-9);

    // b inside a: a's outline stands for the result; the hole ring is dropped.
    const RingList s = helper.subtractMesh(square(0, 0, 10, 10), square(4, 4, 6, 6));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(signedArea(s[0]), 100.0, 1e-9);

    // Nothing left: an empty list, not a list holding an empty ring.
    EXPECT_TRUE(helper.unionMesh({{0, 0}, {1, 1}}, {{2, 2}}).empty());
    EXPECT_TRUE(helper.subtractMesh({}, {}).empty());
}

TEST(PolygonBoolean, Precision2ChoosesGridByRingCount)
{
    // Empty rings count towards the ring number that picks the precision.
    const Ring sq = square(0, 0, 1.004, 1.004);
    RingList rings{sq};
    // Resizing pads the list with empty rings, which changes the count without changing the
    // geometry.
    rings.resize(100000);
    auto maxX = [](const RingList& result) {
        double m = 0;
        for (const Ring& r : result)
            for (const glm::dvec2& p : r)
                m = std::max(m, p.x);
        return m;
    };
    // The result reveals the grid: 1.004 * 16384 = 16449.5 rounds to 16450. The coarser grids
    // below give 1028.1 to 1028, 128.5 to 129 and 16.06 to 16. Each resize goes one ring past a
    // limit, so the limits themselves belong to the finer grid.
    EXPECT_DOUBLE_EQ(maxX(helper.unionMeshes_Precision2(rings, 1)), 16450.0 / 16384.0);
    rings.resize(100001);
    EXPECT_DOUBLE_EQ(maxX(helper.unionMeshes_Precision2(rings, 1)), 1028.0 / 1024.0);
    rings.resize(250001);
    EXPECT_DOUBLE_EQ(maxX(helper.unionMeshes_Precision2(rings, 1)), 129.0 / 128.0);
    rings.resize(500001);
    EXPECT_DOUBLE_EQ(maxX(helper.unionMeshes_Precision2(rings, 1)), 16.0 / 16.0);
}

TEST(PolygonBoolean, Precision2DropsRingsBelowAThousandthOfTheLargest)
{
    // The areas are 10000, 10 and 9.98. A thousandth of the largest is 10, so the second ring just
    // stays and the third goes.
    const RingList rings{square(0, 0, 100, 100), square(200, 0, 202, 5), square(300, 0, 302, 4.99)};
    const RingList result = helper.unionMeshes_Precision2(rings, 3);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NEAR(totalAbsArea(result), 10010.0, 1e-9);
}

TEST(PolygonBoolean, DifferenceDropsPiecesOfAreaOneHundredthOrLess)
{
    const RingList subjects{square(0, 0, 1, 1), square(5, 0, 6, 1)};
    // The clips leave strips 0.0101 and 0.0099 high and 1 wide, one on each side of the 0.01
    // limit.
    const RingList clips{square(0, 0.0101, 1, 1), square(5, 0.0099, 6, 1)};
    const RingList result = helper.differenceMesh(subjects, clips);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(isClosedForm(result[0]));
    EXPECT_LT(result[0].front().x, 1.0); // the strip of the first square
}

TEST(PolygonBoolean, CleaningUnionClosesNarrowGaps)
{
    // The gaps are 0.015 and 0.03 wide; cleaning bridges the first and leaves the second open.
    const RingList near{square(0, 0, 1, 1), square(1.015, 0, 2.015, 1)};
    const RingList far{square(0, 0, 1, 1), square(1.03, 0, 2.03, 1)};
    // The cleaning union is fed the output of the plain union, so it also has to accept rings in
    // closed form.
    const RingList joined = helper.unionMeshes2(helper.unionMeshes(near, 2), 2);
    const RingList apart = helper.unionMeshes2(helper.unionMeshes(far, 2), 2);
    EXPECT_EQ(joined.size(), 1u);
    EXPECT_EQ(apart.size(), 2u);
    EXPECT_TRUE(singlePrecision(joined));
    EXPECT_TRUE(singlePrecision(apart));
    for (const Ring& ring : apart) {
        EXPECT_FALSE(isClosedForm(ring));
        // Cleaning and rounding to float may shift corners slightly, hence the wide tolerance.
        EXPECT_NEAR(std::abs(signedArea(ring)), 1.0, 1e-3);
    }
    EXPECT_TRUE(helper.unionMeshes2({{{0, 0}, {1, 1}}}, 1).empty());
    EXPECT_TRUE(helper.unionMeshes2({}, 0).empty());
}

TEST(PolygonBoolean, IntersectionOfTheFirstTwoRings)
{
    const RingList result = helper.intersectMeshes(
        {square(0, 0, 2, 2), square(1.1, 1.1, 3, 3), square(0, 0, 9, 9)}, 2, false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_FALSE(isClosedForm(result[0]));
    EXPECT_TRUE(singlePrecision(result));
    // The overlap runs from 1.1 to 2 on both axes, 0.9 * 0.9 = 0.81. The value 1.1 has no exact
    // float, so the area cannot be compared tightly.
    EXPECT_NEAR(signedArea(result[0]), 0.81, 1e-3);

    // An intersection needs two usable rings: a first ring of two points, a single ring and an
    // empty list each give nothing.
    EXPECT_TRUE(helper.intersectMeshes({{{0, 0}, {1, 1}}, square(0, 0, 2, 2)}, 2, false).empty());
    EXPECT_TRUE(helper.intersectMeshes({square(0, 0, 2, 2)}, 1, false).empty());
    EXPECT_TRUE(helper.intersectMeshes({}, 0, false).empty());
}

TEST(PolygonBoolean, CleanPathAndAreas)
{
    // Cleaning works in place and treats the path as a ring: (0.0005, 0) is too close to its
    // predecessor, and the last point is too close to the first one across the closing edge.
    PathD path = MakePathD({0, 0, 0.0005, 0, 1, 0, 1, 1, 0, 0.0001});
    helper.CleanPathD(path, 0.001);
    EXPECT_EQ(path, MakePathD({0, 0, 1, 0, 1, 1}));
    // A lone point is its own neighbour, yet it must not be removed.
    PathD single = MakePathD({3, 4});
    helper.CleanPathD(single, 0.001);
    EXPECT_EQ(single, MakePathD({3, 4}));

    const Ring cw = reversed(square(0, 0, 1, 1));
    Ring cwClosed = cw;
    cwClosed.push_back(cw.front());
    EXPECT_DOUBLE_EQ(helper.AreaPathD(MakePathD({0, 0, 0, 1, 1, 1, 1, 0})), 1.0);
    EXPECT_DOUBLE_EQ(helper.AreaPathD(MakePathD({0, 0, 1, 1})), 0.0);
    EXPECT_DOUBLE_EQ(Utility::calculatePolygonArea(cw), 1.0);
    // Repeating the first point adds an edge of zero length, so the area stays the same.
    EXPECT_DOUBLE_EQ(Utility::calculatePolygonArea(cwClosed), 1.0);
    EXPECT_DOUBLE_EQ(Utility::calculatePolygonArea({{1, 1}}), 0.0);
}

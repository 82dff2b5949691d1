// Loose rings regrouped into regions and into area-ordered chains.
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

using namespace geometry_test;
using Utility::ClipperHelper;
using Utility::ContourMap;

namespace {

// Areas identify the rings in the tests, in the order they are stored. The absolute value drops
// the orientation, so tests that care about outer or hole check the sign separately.
std::vector<double> areasOf(const RingList& rings)
{
    std::vector<double> areas;
    for (const Ring& ring : rings)
        areas.push_back(std::abs(signedArea(ring)));
    return areas;
}

} // namespace

TEST(Flatten, EmptyAndDisjoint)
{
    EXPECT_TRUE(helper.FlattenNestedGroups({}).empty());
    EXPECT_TRUE(helper.FlattenNestedGroupsByArea({}, true).empty());
    // Neither square contains the other, so each becomes a group of its own, with keys counting
    // from 0.
    const ContourMap groups = helper.FlattenNestedGroups({square(0, 0, 1, 1), square(5, 5, 6, 6)});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.at(0).size(), 1u);
    EXPECT_EQ(groups.at(1).size(), 1u);
    EXPECT_TRUE(isClosedForm(groups.at(0)[0]));
}

TEST(Flatten, SquareHoleIslandNest)
{
    // Areas are 100, 36 and 4, with the orientation alternating from ring to ring.
    const RingList nest{square(0, 0, 10, 10), reversed(square(2, 2, 8, 8)), square(4, 4, 6, 6)};
    // Grouping by region ties a hole to the ring it cuts. The island is filled area again,
    // separate from the outer region, and so starts a second group.
    const ContourMap regions = helper.FlattenNestedGroups(nest);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(areasOf(regions.at(0)), (std::vector<double>{100, 36})); // outer, then its hole
    EXPECT_GT(signedArea(regions.at(0)[0]), 0);
    EXPECT_LT(signedArea(regions.at(0)[1]), 0);
    EXPECT_EQ(areasOf(regions.at(1)), (std::vector<double>{4})); // the island

    // Grouping by area follows the nesting instead: all three rings share one chain, sorted from
    // small to large because of the true flag.
    const ContourMap chains = helper.FlattenNestedGroupsByArea(nest, true);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(areasOf(chains.at(0)), (std::vector<double>{4, 36, 100}));

    // Outer and hole alone: one group, the hole first by area.
    const ContourMap pair = helper.FlattenNestedGroupsByArea(
        {square(0, 0, 10, 10), reversed(square(2, 2, 8, 8))}, true);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(areasOf(pair.at(0)), (std::vector<double>{36, 100}));
}

TEST(Flatten, SmallerHoleBecomesGroupOfItsOwn)
{
    // Areas are 200, 64 and 4. The holes lie side by side, so they cannot form one nested chain:
    // the larger one stays with the outer ring and the smaller one is left alone.
    const RingList rings{square(0, 0, 20, 10), reversed(square(1, 1, 9, 9)),
                         reversed(square(12, 2, 14, 4))};
    // Groups are ordered by area as well as the rings inside them, so the lone hole of 4 comes
    // first here and last when descending.
    const ContourMap ascending = helper.FlattenNestedGroupsByArea(rings, true);
    ASSERT_EQ(ascending.size(), 2u);
    EXPECT_EQ(areasOf(ascending.at(0)), (std::vector<double>{4}));
    EXPECT_EQ(areasOf(ascending.at(1)), (std::vector<double>{64, 200}));

    const ContourMap descending = helper.FlattenNestedGroupsByArea(rings, false);
    ASSERT_EQ(descending.size(), 2u);
    EXPECT_EQ(areasOf(descending.at(1)), (std::vector<double>{4}));
}

TEST(Flatten, TiesGoToTheNearestNeighbour)
{
    // A large square, then two equal squares: the one whose start lies
    // nearest the end of the large square's ring comes next.
    const RingList rings{square(0, 0, 10, 10), square(100, 100, 101, 101), square(12, 0, 13, 1)};
    const ContourMap map = helper.FlattenNestedGroupsByArea(rings, false);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(areasOf(map.at(0)), (std::vector<double>{100}));
    EXPECT_LT(map.at(1)[0].front().x, 50);
    EXPECT_GT(map.at(2)[0].front().x, 50);

    // At the head of the list equal groups keep their sorted order.
    const ContourMap head = helper.FlattenNestedGroupsByArea(
        {square(100, 100, 101, 101), square(0, 0, 1, 1), square(50, 50, 51, 51)}, true);
    ASSERT_EQ(head.size(), 3u);
    EXPECT_GT(head.at(0)[0].front().x, 99);
}

TEST(Flatten, SameOrientationInsideMerges)
{
    // The inner square runs the same way as the outer one, so it cuts nothing out and disappears
    // into it: one ring of 100, with no trace of the 36.
    const ContourMap map = helper.FlattenNestedGroups({square(0, 0, 10, 10), square(2, 2, 8, 8)});
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(areasOf(map.at(0)), (std::vector<double>{100}));
}

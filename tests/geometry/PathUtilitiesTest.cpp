// Convex hull of projected rings, sideways translation, self-intersections.
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geometry_test;
using Clipper2Lib::MakePathD;
using Utility::ClipperHelper;

// Hand-worked examples pin the path functions reached through the shared helper: the hull of a set
// of rings, the sideways shift of a path, and the removal of self-crossings. Point lists with
// simple coordinates are compared exactly, so start point and order count as part of the result,
// while computed corners and areas get a tolerance of 1e-9. Size assertions come before most
// indexed reads, because a wrong count would otherwise read past the end.
TEST(PathUtil, ConvexHullOfProjectedRings)
{
    const RingList hull =
        helper.projectSilhouetteConvexHull({square(0, 0, 2, 2), square(1, 1, 3, 3)});
    ASSERT_EQ(hull.size(), 1u);
    EXPECT_EQ(hull[0], (Ring{{0, 0}, {2, 0}, {3, 1}, {3, 3}, {1, 3}, {0, 2}}));

    struct Case
    {
        const char* name;
        RingList rings;
        RingList expected;
    };
    // Hulls begin at the smallest x, so {3,0},{1,1} comes back as {1,1},{3,0}. Input without
    // points gives an empty list, not a list holding an empty ring.
    const Case cases[] = {
        {"no points", {}, {}},
        {"one point", {{{1, 2}}}, {{{1, 2}}}},
        {"copies of one point", {{{1, 2}, {1, 2}, {1, 2}}}, {{{1, 2}}}},
        {"two points", {{{3, 0}, {1, 1}}}, {{{1, 1}, {3, 0}}}},
        {"collinear points", {{{2, 2}, {0, 0}, {1, 1}}}, {{{0, 0}, {2, 2}}}},
        {"point on an edge left out",
         {{{0, 0}, {2, 0}, {1, 0}, {1, 1}}},
         {{{0, 0}, {2, 0}, {1, 1}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.projectSilhouetteConvexHull(c.rings), c.expected) << c.name;
}

TEST(PathUtil, TranslatePathSideways)
{
    // Right of a path heading along +x is -y, so a distance of 1 moves y from 0 to -1.
    const auto right = helper.TranslatePath({{{0, 0}, {10, 0}}}, 1, true);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0], MakePathD({0, -1, 10, -1}));
    EXPECT_EQ(helper.TranslatePath({{{0, 0}, {10, 0}}}, 1, false)[0], MakePathD({0, 1, 10, 1}));

    const auto square10 = helper.TranslatePath({square(0, 0, 10, 10)}, 1, true);
    ASSERT_EQ(square10.size(), 1u);
    // The path is treated as open: no offset comes from the closing edge, so the end points keep x
    // = 0, while both middle corners move on two axes to 11.
    EXPECT_EQ(square10[0], MakePathD({0, -1, 11, -1, 11, 11, 0, 11}));

    // A 45-degree bend: the corner lands on both parallels.
    const auto bent = helper.TranslatePath({{{0, 0}, {10, 0}, {20, 10}}}, 1, false);
    ASSERT_EQ(bent[0].size(), 3u);
    const auto& corner = bent[0][1];
    EXPECT_NEAR(corner.y, 1.0, 1e-9);
    // The second leg lies on x - y = 10, and dividing by sqrt(2) turns the difference into a
    // distance. The corner is near (9.586, 1).
    EXPECT_NEAR(std::abs(corner.x - corner.y - 10) / std::sqrt(2.0), 1.0, 1e-9);

    EXPECT_TRUE(helper.TranslatePath({}, 1, true).empty());
    EXPECT_TRUE(helper.TranslatePath({{}}, 1, true).empty());
}

TEST(PathUtil, RemoveSelfIntersections)
{
    const Clipper2Lib::PathD figureEight = MakePathD({0, 0, 4, 4, 4, 0, 0, 4});
    const auto cleaned = helper.RemoveSelfIntersections({figureEight, MakePathD({5, 5})});
    ASSERT_EQ(cleaned.size(), 2u);
    // The diagonals cross at (2, 2), giving two triangles of base 4 and height 2, each of area 4.
    EXPECT_NEAR(std::abs(Clipper2Lib::Area(cleaned[0])), 4.0, 1e-9); // one loop of two
    EXPECT_EQ(cleaned[1], MakePathD({5, 5}));
    EXPECT_DOUBLE_EQ(helper.GetDistance({0, 0}, {3, 4}), 5.0);
}

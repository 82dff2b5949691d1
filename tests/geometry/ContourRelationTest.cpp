// Positional relations, coverage, segment crossings and ring rotation.
#include "tests/geometry/ClipperTestHelper.h"
#include "tests/geometry/RingTestHelpers.h"

#include <gtest/gtest.h>

using namespace geometry_test;
using Clipper2Lib::MakePathD;
using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;

namespace {

PathD squarePath(double x0, double y0, double x1, double y1)
{
    return MakePathD({x0, y0, x1, y0, x1, y1, x0, y1});
}

} // namespace

TEST(ContourRelation, RelationCodeTable)
{
    struct Case
    {
        const char* name;
        PathD a;
        PathD b;
        int code;
    };
    const Case cases[] = {
        {"identical", squarePath(0, 0, 4, 4), squarePath(0, 0, 4, 4), 3},
        {"outer then inner", squarePath(0, 0, 10, 10), squarePath(2, 2, 4, 4), 2},
        {"inner then outer", squarePath(2, 2, 4, 4), squarePath(0, 0, 10, 10), 1},
        {"disjoint", squarePath(0, 0, 1, 1), squarePath(5, 5, 6, 6), 0},
        {"disjoint, other order", squarePath(5, 5, 6, 6), squarePath(0, 0, 1, 1), 0},
        {"touching along an edge", squarePath(0, 0, 2, 2), squarePath(2, 0, 4, 2), 3},
        {"partly overlapping", squarePath(0, 0, 2, 2), squarePath(1, 1, 3, 3), 3},
        {"two-point contour inside a square", MakePathD({1, 1, 2, 2}), squarePath(0, 0, 4, 4), 1},
        // Only vertices are classified: a cross of two bars reads as separate.
        {"crossing bars", squarePath(0, 4, 10, 6), squarePath(4, 0, 6, 10), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.getPathesPositionalRelationship(c.a, c.b), c.code) << c.name;

    EXPECT_EQ(helper.getCLinesPositionalRelationship(square(0, 0, 10, 10), square(2, 2, 4, 4)), 2);
    // The closed form's repeated point is just one more vertex.
    Ring closedInner = square(2, 2, 4, 4);
    closedInner.push_back(closedInner.front());
    EXPECT_EQ(helper.getCLinesPositionalRelationship(closedInner, square(0, 0, 10, 10)), 1);
}

TEST(ContourRelation, EmptyContourThrowsOutOfRange)
{
    EXPECT_THROW(helper.getPathesPositionalRelationship({}, squarePath(0, 0, 1, 1)),
                 std::out_of_range);
    EXPECT_THROW(helper.getCLinesPositionalRelationship(square(0, 0, 1, 1), {}), std::out_of_range);
}

TEST(ContourRelation, DoesACoverB)
{
    const PathsD a{squarePath(0, 0, 10, 10)};
    EXPECT_TRUE(helper.DoesACoverB(a, {}));
    EXPECT_FALSE(helper.DoesACoverB({}, a));
    EXPECT_TRUE(helper.DoesACoverB(a, a));
    EXPECT_TRUE(helper.DoesACoverB(a, {squarePath(2, 2, 3, 3)}));
    EXPECT_FALSE(helper.DoesACoverB(a, {squarePath(8, 8, 12, 12)}));
}

TEST(ContourRelation, SegmentCrossing)
{
    const PathsD contours{squarePath(0, 0, 1, 1), squarePath(5, 0, 7, 2)};
    PathD hit;
    EXPECT_TRUE(helper.isIntersection(contours, 6, -1, 6, 0, hit)); // ends on an edge
    EXPECT_EQ(hit, contours[1]);

    hit = MakePathD({9, 9});
    // Along the bottom edge of the first square: collinear edges never count,
    // but the side edges it reaches do.
    EXPECT_TRUE(helper.isIntersection(contours, -1, 0, 0.5, 0, hit));
    EXPECT_EQ(hit, contours[0]);

    hit = MakePathD({9, 9});
    EXPECT_FALSE(helper.isIntersection(contours, 2, -1, 2, 3, hit));
    EXPECT_EQ(hit, MakePathD({9, 9})); // untouched without a hit
    EXPECT_FALSE(helper.isIntersection({}, 0, 0, 1, 1, hit));
    // Lying along an edge without reaching another one: no crossing.
    EXPECT_FALSE(helper.isIntersection(contours, 5.5, 0, 6.5, 0, hit));
}

TEST(ContourRelation, RingRotatesToStartNearPoint)
{
    PathD ring = squarePath(0, 0, 10, 10);
    EXPECT_TRUE(helper.updateCLineObject(ring, 10, 9));
    EXPECT_EQ(ring, MakePathD({10, 10, 0, 10, 0, 0, 10, 0}));

    // Of two vertices at equal distance the earlier one wins.
    ring = squarePath(0, 0, 10, 10);
    helper.updateCLineObject(ring, 5, -1);
    EXPECT_EQ(ring, squarePath(0, 0, 10, 10));

    // Nothing within 1 000 000: unchanged.
    ring = squarePath(0, 0, 10, 10);
    helper.updateCLineObject(ring, 2e6, 0);
    EXPECT_EQ(ring, squarePath(0, 0, 10, 10));
    PathD empty;
    EXPECT_TRUE(helper.updateCLineObject(empty, 0, 0));
    EXPECT_TRUE(empty.empty());
}

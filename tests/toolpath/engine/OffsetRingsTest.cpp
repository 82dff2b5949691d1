// Layered offset rings: the segment-pair form, the order and direction
// rules, the last rings and the first contour lines.
#include "toolpath/engine/OffsetRings.h"
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathHelper.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using enginetest::Points;
using enginetest::sameRing;
using enginetest::square;

// The sign is what the tests use: Clipper's area is positive for a ring that runs
// counter-clockwise with y pointing up and negative for a clockwise one.
double signedArea(const Points& ring)
{
    Clipper2Lib::PathD path;
    for (const glm::dvec2& p : enginetest::ringPoints(ring))
        path.emplace_back(p.x, p.y);
    return Clipper2Lib::Area(path);
}

// Every ring of a segment-pair polygon: pairs read p0 p1, p1 p2, ...
void expectSegmentPairs(const Points& points)
{
    // A fatal assertion in a helper like this leaves only the helper, so the calling test carries
    // on after a failure here. The size checks come first because the loop below indexes by pairs.
    ASSERT_GE(points.size(), 4u);
    ASSERT_EQ(points.size() % 2, 0u);
    // Compares the end of each segment with the start of the next: for ten points that is 1 with
    // 2, 3 with 4, 5 with 6 and 7 with 8. The last point is not compared with the first, so open
    // and closed forms both pass.
    for (size_t i = 1; i + 2 < points.size(); i += 2)
        EXPECT_EQ(points[i], points[i + 1]) << "pair " << i;
}

TEST(OffsetRings, SegmentPairForm)
{
    const glm::dvec2 a(0, 0), b(1, 0), c(1, 1);
    // The last point is appended twice after the real segments, so n points give 2(n - 1) + 2 = 2n
    // entries: four for two points, six for three.
    EXPECT_EQ(OffsetEngine::toPathD({a, b}), (Points{a, b, b, b}));
    EXPECT_EQ(OffsetEngine::toPathD({a, b, c}), (Points{a, b, b, c, c, c}));
    // A single point has no segment to form a pair from, so the result is empty instead of a
    // repeated point.
    EXPECT_TRUE(OffsetEngine::toPathD({a}).empty());
    EXPECT_TRUE(OffsetEngine::toPathD({}).empty());
    // A ring of two points with its closing pair.
    EXPECT_EQ(OffsetEngine::toClosedPairs({a, b}), (Points{a, b, b, b, b, a}));
    // The closing pair adds the last and the first point to the open form, giving 2n + 2 entries:
    // eight for three points.
    EXPECT_EQ(OffsetEngine::toClosedPairs({a, b, c}), (Points{a, b, b, c, c, c, c, a}));
    EXPECT_TRUE(OffsetEngine::toClosedPairs({a}).empty());
}

TEST(OffsetRings, LastRingsTakeTheLastGroupsRingsOfMoreThanTwoPoints)
{
    const glm::dvec2 a(0, 0), b(1, 0), c(1, 1);
    // The ring under key 0 would qualify by its size, so a result of two rings also shows that
    // only the group with the highest key is read.
    const Utility::ContourMap map{{0, {{a, b, c}}}, {4, {{a, b}, {a, b, c}, {a, b, c, a}}}};
    const std::vector<glm::polygon> last = OffsetEngine::lastGroupRings(map);
    ASSERT_EQ(last.size(), 2u); // the two-point ring is left out
    // The ring was stored open, so its first point is appended to close it.
    EXPECT_EQ(last[0].points, (Points{a, b, c, a}));
    EXPECT_EQ(last[1].points, (Points{a, b, c, a})); // already closed: no extra point
    EXPECT_TRUE(OffsetEngine::lastGroupRings({}).empty());
}

TEST(OffsetRings, OrderAndDirectionTable)
{
    const Points r1{{0, 0}, {1, 0}, {1, 1}};
    const Points r2{{5, 5}, {6, 5}, {6, 6}};
    // This ring is alone in its group, so changing the ring order cannot show here; only a
    // reversal of its points does.
    const Points r3{{9, 9}, {8, 9}};
    const Utility::ContourMap input{{0, {r1, r2}}, {3, {r3}}};
    auto reversed = [](Points p) {
        std::reverse(p.begin(), p.end());
        return p;
    };
    struct Case
    {
        PathOrders order;
        bool direction;
        Utility::ContourMap expected;
    };
    // InsideToOutside swaps the rings within each group and also turns their points when the flag
    // is false. OutsideToInside keeps the ring order and turns the points when the flag is true.
    // The remaining values, including one outside the named orders, change nothing. Rings never
    // move between keys.
    const std::vector<Case> cases = {
        {InsideToOutside, false, {{0, {reversed(r2), reversed(r1)}}, {3, {reversed(r3)}}}},
        {InsideToOutside, true, {{0, {r2, r1}}, {3, {r3}}}},
        {OutsideToInside, false, input},
        {OutsideToInside, true, {{0, {reversed(r1), reversed(r2)}}, {3, {reversed(r3)}}}},
        {BackToFront, true, input},
        {FrontToBack, false, input},
        {KeepOrder, true, input},
        {static_cast<PathOrders>(7), true, input},
    };
    for (const Case& c : cases) {
        // The call rewrites the map in place, so each case starts from its own copy of the input.
        Utility::ContourMap map = input;
        OffsetEngine::orderRingGroups(map, c.order, c.direction);
        EXPECT_EQ(map, c.expected) << "order " << c.order << " direction " << c.direction;
    }
}

TEST(OffsetRings, ShrunkenSquareAsOneSegmentPairPolygon)
{
    PathHelper helper;
    // With a count of 1 only the first offset, the second number, takes effect: -1 moves each side
    // of the 0 to 10 square inwards, leaving 1 to 9.
    const std::vector<glm::polygon> rings =
        helper.offsetPolygonClipper({square(0, 0, 10)}, 0.0, -1.0, 0.0, false, KeepOrder, 1);
    ASSERT_EQ(rings.size(), 1u);
    const Points& points = rings[0].points;
    expectSegmentPairs(points);
    EXPECT_EQ(points.size(), 10u); // four corners, each twice, the last once more, the closing pair
    // Entries 0 to 5 are the three segments between the corners, 6 and 7 repeat the fourth corner,
    // and 8 and 9 lead from that corner back to the first.
    EXPECT_EQ(points[8], points[7]);
    EXPECT_EQ(points[9], points[0]);
    EXPECT_TRUE(sameRing(points, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}));
    EXPECT_TRUE(rings[0].closed);

    // Order 1 with the flag true runs every ring the other way.
    const std::vector<glm::polygon> turned =
        helper.offsetPolygonClipper({square(0, 0, 10)}, 0.0, -1.0, 0.0, true, OutsideToInside, 1);
    ASSERT_EQ(turned.size(), 1u);
    // Both calls offset the same square by the same amount, so the opposite signs come from the
    // order and flag alone.
    EXPECT_GT(signedArea(points), 0.0);
    EXPECT_LT(signedArea(turned[0].points), 0.0);
}

TEST(OffsetRings, LastRingsAreClosedAndRegionsWithoutClosedPolygonsGiveNothing)
{
    PathHelper helper;
    // The list starts with a ring far from the region, so a call that left it unwritten would fail
    // the comparison with the 3 to 7 square below.
    std::vector<glm::polygon> last{square(50, 50, 1)};
    const std::vector<glm::polygon> rings = helper.offsetPolygonClipper(
        {square(0, 0, 10)}, -1.0, -1.0, 0.0, false, KeepOrder, 3, &last);
    ASSERT_FALSE(rings.empty());
    ASSERT_FALSE(last.empty());
    for (const glm::polygon& ring : last) {
        EXPECT_GT(ring.points.size(), 3u);
        EXPECT_EQ(ring.points.front(), ring.points.back());
        EXPECT_TRUE(ring.closed);
    }
    // The first ring lies at -1 and two further steps of -1 follow, so the third is at -3: the
    // side shrinks from 10 to 10 - 2 * 3 = 4.
    EXPECT_TRUE(sameRing(last.back().points, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}));

    // An empty region leaves the list alone; open polygons alone clear it.
    std::vector<glm::polygon> untouched{square(50, 50, 1)};
    EXPECT_TRUE(
        helper.offsetPolygonClipper({}, 0.0, -1.0, 0.0, false, KeepOrder, 1, &untouched).empty());
    // The ring must still be there for the next call, otherwise finding the list empty afterwards
    // would prove nothing.
    EXPECT_EQ(untouched.size(), 1u);
    const glm::polygon open1(Points{{0, 0}, {10, 0}, {10, 10}});
    const glm::polygon open2(Points{{20, 0}, {30, 0}});
    EXPECT_TRUE(
        helper.offsetPolygonClipper({open1, open2}, 0.0, -1.0, 0.0, false, KeepOrder, 1, &untouched)
            .empty());
    EXPECT_TRUE(untouched.empty());

    // The open polygon of a mixed region is skipped: the square is the outer ring.
    const std::vector<glm::polygon> mixed =
        helper.offsetPolygonClipper({open1, square(0, 0, 10)}, 0.0, -1.0, 0.0, false, KeepOrder, 1);
    ASSERT_EQ(mixed.size(), 1u);
    EXPECT_TRUE(sameRing(mixed[0].points, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}));
}

TEST(OffsetRings, FirstContourLinesFollowTheLastCall)
{
    PathHelper helper;
    helper.offsetPolygonClipper({square(0, 0, 10)}, -1.0, -1.0, 0.5, false, KeepOrder, 2);
    // Taken as a copy, because the next call on the same helper replaces the member.
    const Utility::RingList afterFirst = helper.firstClines;
    ASSERT_FALSE(afterFirst.empty());

    helper.offsetPolygonClipper({square(100, 0, 20)}, -1.0, -1.0, 0.5, false, KeepOrder, 2);
    PathHelper fresh;
    fresh.offsetPolygonClipper({square(100, 0, 20)}, -1.0, -1.0, 0.5, false, KeepOrder, 2);
    // A helper without earlier calls serves as the reference: equality shows that nothing from the
    // first square was kept or added to.
    EXPECT_EQ(helper.firstClines, fresh.firstClines);
    // Guards the comparison above against passing merely because the lines do not depend on the
    // region.
    EXPECT_NE(helper.firstClines, afterFirst);

    // The newer method resets the same member, even when the region is empty and there is nothing
    // to offset.
    helper.offsetPolygonClipperNew({}, -1.0, -1.0, 0.5, false, KeepOrder, 2);
    EXPECT_TRUE(helper.firstClines.empty());
}

TEST(OffsetRings, NewerStepTakesTheDirectionFromTheFlagAndTheFirstOffset)
{
    struct Case
    {
        bool direction;
        double offsetFirst;
        bool counterClockwise; // the map's outer rings run counter-clockwise unreversed
    };
    // The expected turn is counter-clockwise exactly when the flag equals "first offset below
    // zero". A first offset of 0 therefore behaves like a positive one: with the flag true, both 0
    // and 1 give clockwise rings.
    const std::vector<Case> cases = {
        {true, 0.0, false},   {false, 0.0, true}, {true, -1.0, true},
        {false, -1.0, false}, {true, 1.0, false}, {false, 1.0, true},
    };
    for (const Case& c : cases) {
        // A new clipper for each case keeps paths from an earlier case out of the result.
        Utility::ClipperHelper clipper;
        const std::vector<glm::polygon> rings = PathHelper::offsetPolygonClipperBase(
            clipper, {square(0, 0, 10)}, -1.0, c.offsetFirst, 0.0, c.direction, KeepOrder, 2);
        ASSERT_FALSE(rings.empty());
        for (const glm::polygon& ring : rings) {
            expectSegmentPairs(ring.points);
            // Comparing two booleans checks both directions with one line.
            EXPECT_EQ(signedArea(ring.points) > 0.0, c.counterClockwise)
                << "direction " << c.direction << " first " << c.offsetFirst;
        }
    }
}

TEST(OffsetRings, NewerStepClosesOnlyClosedInput)
{
    PathHelper helper;
    const glm::polygon line(Points{{0, 0}, {10, 0}});
    // A positive offset widens the two-point line into a band, so even this open input yields a
    // ring with an area.
    const std::vector<glm::polygon> open =
        helper.offsetPolygonClipperNew({line}, 0.0, 1.0, 0.0, false, KeepOrder, 1);
    ASSERT_FALSE(open.empty());
    for (const glm::polygon& ring : open)
        EXPECT_EQ(ring.points.size() % 2, 0u);
    const glm::polygon& band = open[0];
    // No closing pair: the form ends on its last point three times.
    const size_t n = band.points.size();
    // The last segment ends on the final point and the form adds that point twice more; a closing
    // pair would put the first point at the end instead.
    EXPECT_EQ(band.points[n - 1], band.points[n - 2]);
    EXPECT_EQ(band.points[n - 2], band.points[n - 3]);

    const std::vector<glm::polygon> closed =
        helper.offsetPolygonClipperNew({square(0, 0, 10)}, 0.0, 1.0, 0.0, false, KeepOrder, 1);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].points.back(), closed[0].points.front());
}

} // namespace

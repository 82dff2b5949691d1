// The flat DXF records: arc flattening, joining end to end, and the maps of
// block inserts.

#include "geometry/MathConstants.h"
#include "import/dxf/DxfGeometry2D.h"
#include "import/dxf/DxfJoin.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace {

using namespace dxfwrap;

// The layer name keeps its default, so a test that depends on layers has to set it on the result.
Circle circleAt(glm::vec2 centre, float radius, int ccw = 1)
{
    Circle c;
    c.center = centre;
    c.radius = radius;
    c.counterClockwise = ccw;
    return c;
}

// Angles are in radians with a1 not below a0. The ends come from the same angles the constructor
// receives, in single precision, so an end meant for a whole coordinate may miss it by rounding;
// comparisons with such coordinates need a tolerance.
Arc arcOf(glm::vec2 centre, float radius, float a0, float a1, const std::string& layer = "0",
          int ccw = 1)
{
    const glm::vec2 s = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 e = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
    return Arc(circleAt(centre, radius, ccw), s, e, layer, a0, a1);
}

TEST(DxfRecords, ArcsAreFlattenedIntoDoubledChordsBetweenTheExactEnds)
{
    const Arc quarter = arcOf({2.0f, 3.0f}, 1.0f, 0.0f, Math::kHalfPiF);
    // A chord of angle s strays from a unit circle by 1 - cos(s / 2), so 0.001 allows s = 0.0894;
    // a quarter turn is 1.5708 / 0.0894 = 17.6, rounded up to 18 chords of two points each.
    ASSERT_EQ(quarter.points.size(), 36u); // 18 chords within 0.001 of the arc
    EXPECT_EQ(quarter.points.front(), quarter.startPoint);
    EXPECT_EQ(quarter.points.back(), quarter.endPoint);
    // Starting at 1 in steps of two pairs the end of each chord with the start of the next; the
    // first and last points have no partner and were compared above.
    for (std::size_t i = 1; i + 1 < quarter.points.size(); i += 2) {
        EXPECT_EQ(quarter.points[i], quarter.points[i + 1]);
        EXPECT_NEAR(glm::length(quarter.points[i] - quarter.center), 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(quarter.sweep, Math::kHalfPiF);

    // With the flag at 0 the start and end points stay where the angles put them; only the order
    // of the flattened points turns round.
    const Arc clockwise = arcOf({0.0f, 0.0f}, 1.0f, 0.0f, Math::kHalfPiF, "0", 0);
    EXPECT_EQ(clockwise.points.front(), clockwise.endPoint);
    EXPECT_EQ(clockwise.points.back(), clockwise.startPoint);

    struct Case
    {
        float radius, sweep;
        std::size_t points;
    };
    // The first two sweeps lie either side of the 0.0894 that one chord may span at radius 1.
    // Radius 1e6 would need about 70,000 chords for a whole turn, so the cap decides. A radius
    // that is not finite falls back to one chord.
    const Case cases[] = {
        {1.0f, 0.089f, 2u}, // within the chord error with one chord
        {1.0f, 0.09f, 4u},  // two
        {1.0e6f, Math::kTwoPiF, 2u * kMaxArcChords},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2u},
        {std::numeric_limits<float>::infinity(), 1.0f, 2u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // Only the count is compared, because a radius that is not a number gives points that
        // equal nothing, not even themselves.
        EXPECT_EQ(arcOf({0.0f, 0.0f}, c.radius, 0.0f, c.sweep).points.size(), c.points);
    }
}

// Every chord of an arc, of any radius and sweep, lies within the chord
// error of the curve, and no arc takes more chords than that needs (one
// more than the exact quotient); an arc of radius 1000 takes a few
// thousand, not a million.
TEST(DxfChordTolerance, EveryChordWithinTheErrorAndNoMoreChordsThanItNeeds)
{
    std::mt19937 random(185);
    // Drawing the exponent gives each decade of radius an equal share, from about 0.003 to 10,000;
    // a uniform radius would hardly ever test the small ones.
    std::uniform_real_distribution<float> exponent(-2.5f, 4.0f);
    std::uniform_real_distribution<float> turn(0.001f, Math::kTwoPiF);
    for (int k = 0; k < 400; ++k) {
        const float radius = std::pow(10.0f, exponent(random));
        const float sweep = turn(random);
        // The start lies between -pi and pi, so many arcs run on past pi, where angles from atan2
        // would jump.
        const float a0 = turn(random) - Math::kPiF;
        SCOPED_TRACE(::testing::Message() << "radius " << radius << " sweep " << sweep);
        const Arc arc = arcOf({5.0f, -7.0f}, radius, a0, a0 + sweep);
        const std::size_t chords = arc.points.size() / 2;
        double worst = 0.0;
        for (std::size_t i = 0; i + 1 < arc.points.size(); i += 2) {
            // The middle of a chord is where it lies farthest from its arc. Doubles keep the small
            // difference from the radius from drowning in single-precision rounding.
            const glm::dvec2 mid =
                0.5 * (glm::dvec2(arc.points[i]) + glm::dvec2(arc.points[i + 1]));
            worst = std::max(worst, double(radius) - glm::length(mid - glm::dvec2(arc.center)));
        }
        // The points are floats, good to a few parts in ten million of the
        // radius and of the centre's place.
        EXPECT_LE(worst, double(kArcChordError) + 2e-6 + 2e-7 * double(radius));
        // This solves radius * (1 - cos(step / 2)) = 0.001 for step. Below a radius of about
        // 0.0034 the result would exceed a quarter turn, and the cap takes over; the inner max
        // keeps acos within its domain for radii under 0.0005.
        const double step =
            std::min(Math::kHalfPi, 2.0 * std::acos(std::max(-1.0, 1.0 - 0.001 / double(radius))));
        EXPECT_LE(double(chords), std::ceil(double(sweep) / step) + 1.0);
    }
    // At radius 1000 a chord may span 0.00283 radians, so a whole turn takes about 2222 chords,
    // just under the bound.
    EXPECT_LT(arcOf({0.0f, 0.0f}, 1000.0f, 0.0f, Math::kTwoPiF).points.size(), 2u * 2300u);
}

TEST(DxfRecords, RecordsJoinAtMeetingEndsOnTheSameLayer)
{
    using Points = std::vector<glm::vec2>;
    struct Case
    {
        const char* what;
        Points a, b;
        Points joined; // empty: no join
    };
    // The points of a always come first, reversed if its start is the meeting end, and b follows,
    // reversed if its end is. Both copies of the meeting point stay, since points are stored as
    // chord pairs, and a small gap is kept, not snapped shut.
    const Case cases[] = {
        {"end to start", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 0}, {1, 1}}},
        {"start to start", {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {0, 0}, {0, 0}, {0, 1}}},
        {"end to start of a", {{0, 0}, {1, 0}}, {{0, 1}, {0, 0}}, {{1, 0}, {0, 0}, {0, 0}, {0, 1}}},
        {"end to end", {{0, 0}, {1, 0}}, {{1, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 0}, {1, 1}}},
        {"within 1e-4",
         {{0, 0}, {1, 0}},
         {{1.00009f, 0}, {2, 0}},
         {{0, 0}, {1, 0}, {1.00009f, 0}, {2, 0}}},
        {"1e-4 apart", {{0, 0}, {1, 0}}, {{1.0002f, 0}, {2, 0}}, {}},
        {"closed a", {{0, 0}, {1, 0}, {0, 1}, {0, 0}}, {{0, 0}, {-1, 0}}, {}},
        {"single point b", {{0, 0}, {1, 0}}, {{1, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineList a(c.a, "L");
        LineList b(c.b, "L");
        const bool merged = a.mergeGeo(b);
        EXPECT_EQ(merged, !c.joined.empty());
        EXPECT_EQ(b.type, merged ? MergedType : LineListType);
        // mergeGeo only marks the absorbed record and leaves its points in place; emptying them is
        // left to joinRecords, which a later test checks.
        EXPECT_EQ(b.points, c.b);
        if (merged) {
            EXPECT_EQ(a.points, c.joined);
        } else {
            EXPECT_EQ(a.points, c.a);
        }
    }

    LineList other({{1, 0}, {2, 0}}, "M");
    LineList mine({{0, 0}, {1, 0}}, "L");
    EXPECT_FALSE(mine.mergeGeo(other));
    Circle circle = circleAt({0, 0}, 1.0f);
    // On the same layer, only the kind of record can be the reason for the refusals below.
    circle.layerName = "L";
    EXPECT_FALSE(mine.mergeGeo(circle));
    EXPECT_FALSE(circle.mergeGeo(mine));
}

TEST(DxfRecords, ArcsJoinLinesAndClosedListsStillTakeArcs)
{
    // A closed square whose corner (1, 0) meets the arc's start.
    LineList square({{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}, "L");
    // The arc runs from (1, 0) to (2, 1). A line list starting at that corner would be refused
    // because the square is closed, but an arc is still taken.
    Arc arc = arcOf({1.0f, 1.0f}, 1.0f, -Math::kHalfPiF, 0.0f, "L");
    ASSERT_EQ(arc.points.front(), arc.startPoint);
    EXPECT_TRUE(square.mergeGeo(arc));
    EXPECT_EQ(arc.type, MergedType);
    EXPECT_NEAR(glm::length(square.points.back() - glm::vec2(2, 1)), 0.0f, 1e-5f);

    // An arc whose end meets the end of another arc: the other's points come
    // first, then this one's reversed.
    Arc first = arcOf({0.0f, 0.0f}, 1.0f, 0.0f, Math::kHalfPiF, "L");
    // Its start, (0, 0), meets neither end of the first arc either.
    Arc mirrorEnd = arcOf({-1.0f, 0.0f}, 1.0f, 0.0f, Math::kHalfPiF, "L");
    // mirrorEnd ends at (-1, 1); first ends at (0, 1): no meeting.
    EXPECT_FALSE(first.mergeGeo(mirrorEnd));
    const std::size_t before = first.points.size();
    Arc tail = arcOf({1.0f, 1.0f}, 1.0f, Math::kHalfPiF, 3.1415927f, "L"); // ends at (0, 1)
    EXPECT_TRUE(first.mergeGeo(tail));
    EXPECT_EQ(first.points.size(), before + tail.points.size());
    // The joined run goes from (1, 2) to (0, 1) along tail, then back along first to (1, 0), its
    // own start.
    EXPECT_EQ(first.points.front(), tail.points.front());
    EXPECT_EQ(first.points.back(), glm::vec2(first.startPoint));
}

// Trying every later record in turn, pass after pass: the rule the end
// point index must reproduce exactly.
void joinTryingEveryPair(std::vector<std::unique_ptr<Geometry2D>>& records)
{
    // Holds the number of merged records after the last pass. Records absorb only later ones, so
    // each merge is counted within the pass that makes it.
    std::size_t previous = 0;
    while (true) {
        std::size_t merged = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i]->type == MergedType) {
                ++merged;
                continue;
            }
            // Absorbing a record moves an end of record i, so one already passed over may now meet
            // it; it gets its next chance only in the following pass.
            for (std::size_t j = i + 1; j < records.size(); ++j)
                if (records[j]->type != MergedType)
                    records[i]->mergeGeo(*records[j]);
        }
        // Stops when nothing has merged or a pass added nothing: three segments in a chain count
        // 2, then 2 again, and the loop ends.
        if (merged == 0 || merged == previous)
            break;
        previous = merged;
    }
}

TEST(DxfRecords, IndexedJoiningGivesWhatTryingEveryPairGives)
{
    // Chains of segments and arcs on a grid of shared corners, in shuffled
    // order, on two layers, with near-misses and repeated ends (so one end
    // meets several candidates and the order of absorption matters).
    std::mt19937 random(7);
    // Only 49 corners for 120 records, so that many ends coincide.
    std::uniform_int_distribution<int> coord(0, 6);
    std::uniform_int_distribution<int> pick(0, 9);
    auto corner = [&]() { return glm::vec2(float(coord(random)), float(coord(random))); };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Geometry2D>> indexed, pairwise;
        for (int k = 0; k < 120; ++k) {
            const std::string layer = pick(random) < 7 ? "A" : "B";
            // Of ten values, 0 to 5 make segments, with 0 and 1 nudged off the grid, 6 to 8 arcs,
            // and 9 a circle.
            const int kind = pick(random);
            std::unique_ptr<Geometry2D> record;
            if (kind < 6) {
                glm::vec2 a = corner(), b = corner();
                if (kind == 0)
                    b.x -= 0.00005f; // still meets, from the neighbouring cell
                if (kind == 1)
                    b.y += 0.0003f; // misses
                record = std::make_unique<LineList>(std::vector<glm::vec2>{a, b}, layer);
            } else if (kind < 9) {
                const glm::vec2 c = corner();
                // Quarter arcs of radius 1 starting at a multiple of 90 degrees end next to grid
                // corners, so they can join segments as well as each other, within the joining
                // tolerance.
                const float a0 = Math::kHalfPiF * float(pick(random) % 4);
                record = std::make_unique<Arc>(
                    arcOf(c, 1.0f, a0, a0 + Math::kHalfPiF, layer, pick(random) % 2));
            } else {
                // Circles never join; they are here to show that they keep their place and type
                // among records that do.
                auto circle = std::make_unique<Circle>(circleAt(corner(), 1.0f));
                circle->layerName = layer;
                record = std::move(circle);
            }
            // Joining changes records in place, so each method needs its own copy, made through
            // the concrete class and before the original is moved away.
            if (record->type == LineListType)
                pairwise.push_back(
                    std::make_unique<LineList>(static_cast<const LineList&>(*record)));
            else if (record->type == ArcType)
                pairwise.push_back(std::make_unique<Arc>(static_cast<const Arc&>(*record)));
            else
                pairwise.push_back(std::make_unique<Circle>(static_cast<const Circle&>(*record)));
            indexed.push_back(std::move(record));
        }
        joinRecords(indexed);
        joinTryingEveryPair(pairwise);
        std::size_t merges = 0;
        // Neither method removes or reorders records, so the two lists can be compared index by
        // index.
        for (std::size_t i = 0; i < indexed.size(); ++i) {
            ASSERT_EQ(indexed[i]->type, pairwise[i]->type) << i;
            merges += indexed[i]->type == MergedType;
            // A record merged away gives its copied points back.
            if (indexed[i]->type == MergedType) {
                // The type now says only that the record was merged, so its class has to be found
                // by dynamic_cast.
                if (auto* line = dynamic_cast<const LineList*>(indexed[i].get())) {
                    EXPECT_TRUE(line->points.empty()) << i;
                }
                if (auto* arc = dynamic_cast<const Arc*>(indexed[i].get())) {
                    EXPECT_TRUE(arc->points.empty()) << i;
                }
            }
            if (indexed[i]->type == LineListType) {
                EXPECT_EQ(static_cast<const LineList&>(*indexed[i]).points,
                          static_cast<const LineList&>(*pairwise[i]).points);
            } else if (indexed[i]->type == ArcType) {
                EXPECT_EQ(static_cast<const Arc&>(*indexed[i]).points,
                          static_cast<const Arc&>(*pairwise[i]).points);
            }
        }
        // Guards against a round in which hardly anything joined and the comparison would prove
        // little.
        EXPECT_GT(merges, 10u);
    }
}

TEST(DxfRecords, MirroringKeepsArcsIncreasingAndTogglesTheirSense)
{
    Arc arc = arcOf({1.0f, 0.0f}, 1.0f, 0.0f, Math::kHalfPiF);
    const std::vector<glm::vec2> before = arc.points;
    const glm::vec2 oldEnd = arc.endPoint;
    // The matrix is given by columns; with the offset it maps x to 10 - x and leaves y alone.
    const glm::mat2 mirrorX(glm::vec2(-1.0f, 0.0f), glm::vec2(0.0f, 1.0f));
    const glm::vec2 offset(10.0f, 0.0f);
    arc.transform(mirrorX, offset);

    // The arc from 0 to 90 degrees becomes one from 90 to 180. Mirroring reverses the direction of
    // travel, so the ends swap to keep the angles increasing, and the flag records the change.
    EXPECT_EQ(arc.counterClockwise, 0);
    EXPECT_GE(arc.endAngle, arc.startAngle);
    EXPECT_NEAR(arc.sweep, Math::kHalfPiF, 1e-5f);
    // The old end (1, 1) lands on (9, 1), which is now the start.
    EXPECT_EQ(arc.startPoint, offset + mirrorX * oldEnd);
    // The points are reversed along with the ends, so they still run from startPoint to endPoint,
    // unlike those of an arc built with the flag at 0.
    ASSERT_EQ(arc.points.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(arc.points[i], offset + mirrorX * before[before.size() - 1 - i]);
    EXPECT_EQ(arc.center, glm::vec2(9.0f, 0.0f));
    EXPECT_FLOAT_EQ(arc.radius, 1.0f);

    Circle circle = circleAt({1.0f, 2.0f}, 3.0f);
    circle.transform(mirrorX, offset);
    EXPECT_EQ(circle.center, glm::vec2(9.0f, 2.0f));
    EXPECT_EQ(circle.counterClockwise, 0);
    circle.translate({1.0f, 1.0f});
    EXPECT_EQ(circle.center, glm::vec2(10.0f, 3.0f));

    LineList line({{1, 2}, {3, 4}}, "0");
    line.translate({5.0f, 5.0f}); // a line list ignores translate
    // Doubling and then moving by (1, 0) takes (1, 2) to (3, 4). Had the translate before it
    // counted, the result would be (13, 14).
    line.transform(glm::mat2(2.0f), {1.0f, 0.0f});
    EXPECT_EQ(line.points, (std::vector<glm::vec2>{{3, 4}, {7, 8}}));
}

} // namespace

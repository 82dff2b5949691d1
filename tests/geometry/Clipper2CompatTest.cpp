// The Clipper2 subset over Clipper 1: exact helpers, precision rules, grids
// and offset conventions that the contour code relies on.
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>
#include <random>
#include <tuple>

using namespace Clipper2Lib;

namespace {

// Vertex reduction as one queue of every vertex, nearest first: what
// SimplifyPath must give, vertex for vertex.
PathD referenceSimplify(const PathD& path, double epsilon, bool closed)
{
    // Paths of fewer than four points come back as they are, open or closed, even when their
    // points lie on one line.
    const size_t n = path.size();
    if (n < 4)
        return path;
    // The links form a ring over the indices. Open paths get the wrap-around links too, but their
    // ends are never queued, so those links are never measured.
    std::vector<size_t> prev(n), next(n);
    std::vector<bool> removed(n, false);
    // Each push of a vertex raises its version, which makes its earlier queue entries stale
    // without having to find and erase them.
    std::vector<unsigned> version(n, 0);
    for (size_t i = 0; i < n; ++i)
        prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
    // Squared distance from vertex i to the infinite line through its present neighbours, not to
    // the segment between them. For (1, 0.0005) between (0, 0) and (2, 0) the cross product is
    // -0.001 and lengthSq is 4, which gives 2.5e-7, the square of 0.0005.
    auto distanceSq = [&](size_t i) {
        const PointD &p = path[i], &a = path[prev[i]], &b = path[next[i]];
        const double dx = b.x - a.x, dy = b.y - a.y, lengthSq = dx * dx + dy * dy;
        // Neighbours at the same place define no line, and the division would be 0 / 0. Distance 0
        // puts the tip of a spike that returns to its start among the first to go, however long it
        // is.
        if (lengthSq == 0.0)
            return 0.0;
        const double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
        return cross * cross / lengthSq;
    };
    using Entry = std::tuple<double, size_t, unsigned>;
    // std::greater turns the queue round so that the smallest distance is on top. Equal distances
    // go by the lower index, which fixes the order of removal and with it the surviving vertices.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    auto push = [&](size_t i) {
        // The ends of an open path never enter the queue, so nothing can remove them.
        if (!closed && (i == 0 || i == n - 1))
            return;
        queue.emplace(distanceSq(i), i, ++version[i]);
    };
    for (size_t i = 0; i < n; ++i)
        push(i);
    size_t kept = n;
    // A closed path keeps at least three vertices and an open one its two ends, whatever epsilon
    // allows.
    while (!queue.empty() && kept > (closed ? 3u : 2u)) {
        const auto [d, i, v] = queue.top();
        queue.pop();
        // Stale entries must go before the epsilon test below: an outdated distance could
        // otherwise end the loop early or remove a vertex that its new neighbours now make
        // significant.
        if (removed[i] || v != version[i])
            continue;
        // The top entry is the nearest live vertex, so once it is too far off all the others are
        // as well. A vertex exactly epsilon away is still removed.
        if (d > epsilon * epsilon)
            break;
        removed[i] = true;
        --kept;
        // After unlinking i, its two neighbours span new lines, so both are measured again and
        // queued under a new version. Vertices further along keep their neighbours and their valid
        // entries.
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        push(prev[i]);
        push(next[i]);
    }
    // Survivors come out in input order, so a closed path whose vertex 0 was removed starts at the
    // next one kept.
    PathD result;
    for (size_t i = 0; i < n; ++i)
        if (!removed[i])
            result.push_back(path[i]);
    return result;
}

PathD unitSquareCcw()
{
    return MakePathD({0, 0, 1, 0, 1, 1, 0, 1});
}

// Furthest reach from the x axis, which is half the width of a band laid along that axis; 0 when
// there are no points.
double maxAbsY(const PathsD& paths)
{
    double m = 0;
    for (const PathD& path : paths)
        for (const PointD& p : path)
            m = std::max(m, std::abs(p.y));
    return m;
}

// Tests the quotient against the nearest whole number, with slack of a millionth of a step because
// a step such as 1e-4 has no exact binary form. With that step 1.5 gives 15000 and passes, while
// 1.50004 gives 15000.4 and fails.
bool onGrid(double value, double step)
{
    const double units = value / step;
    return std::abs(units - std::round(units)) < 1e-6;
}

} // namespace

// Area is signed: positive for counter-clockwise paths, negative for clockwise ones, and 0 below
// three points. The 3 by 2 rectangle away from the origin shows that position does not enter into
// it.
TEST(Clipper2Compat, AreaTable)
{
    struct Case
    {
        const char* name;
        PathD path;
        double area;
    };
    const Case cases[] = {
        {"ccw unit square", unitSquareCcw(), 1.0},
        {"cw unit square", ReversePath(unitSquareCcw()), -1.0},
        {"ccw triangle", MakePathD({0, 0, 2, 0, 0, 1}), 1.0},
        {"two points", MakePathD({0, 0, 5, 5}), 0.0},
        {"empty", PathD{}, 0.0},
        {"offset rectangle", MakePathD({10, 10, 13, 10, 13, 12, 10, 12}), 6.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Area(c.path), c.area) << c.name;
}

TEST(Clipper2Compat, PointInPolygonTable)
{
    // An L-shaped polygon: the notch at the upper right is outside.
    const PathD l = MakePathD({0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2});
    struct Case
    {
        PointD point;
        PointInPolygonResult expected;
    };
    const Case cases[] = {
        {{0.5, 0.5}, PointInPolygonResult::IsInside},  {{1.5, 0.5}, PointInPolygonResult::IsInside},
        {{1.5, 1.5}, PointInPolygonResult::IsOutside}, {{-1, 1}, PointInPolygonResult::IsOutside},
        {{1, 0}, PointInPolygonResult::IsOn},      // on an edge
        {{1, 1}, PointInPolygonResult::IsOn},      // on a reflex vertex
        {{0, 2}, PointInPolygonResult::IsOn},      // on the closing vertex
        {{0, 1.5}, PointInPolygonResult::IsOn},    // on the closing edge
        {{3, 0}, PointInPolygonResult::IsOutside}, // on an edge's extension
        {{0.5, 1}, PointInPolygonResult::IsInside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(c.point, l), c.expected) << c.point.x << "," << c.point.y;
    // A path of two points encloses nothing, so even a point on its segment counts as outside
    // rather than on the edge.
    EXPECT_EQ(PointInPolygon(PointD{0.5, 0}, MakePathD({0, 0, 1, 0})),
              PointInPolygonResult::IsOutside);
    // The numeric values are pinned as well. IsOn is 0 and IsOutside is 2, so a result cast to int
    // and tested for non-zero does not mean "inside".
    EXPECT_EQ(static_cast<int>(PointInPolygonResult::IsOn), 0);
    EXPECT_EQ(static_cast<int>(PointInPolygonResult::IsInside), 1);
    EXPECT_EQ(static_cast<int>(PointInPolygonResult::IsOutside), 2);
}

TEST(Clipper2Compat, SimplifyPathTable)
{
    struct Case
    {
        const char* name;
        PathD input;
        bool closed;
        PathD expected;
    };
    // With epsilon 0.001 the offsets 0.0005 and 0.002 lie on either side of the limit. In the
    // closed case that starts at (1, 0), the neighbours are (0, 0) through the wrap-around and (2,
    // 0), so the first vertex lies on their line and goes.
    const Case cases[] = {
        {"collinear mid-edge point goes", MakePathD({0, 0, 1, 0, 2, 0, 2, 2, 0, 2}), true,
         MakePathD({0, 0, 2, 0, 2, 2, 0, 2})},
        {"point 0.0005 off the line goes", MakePathD({0, 0, 1, 0.0005, 2, 0, 2, 2, 0, 2}), true,
         MakePathD({0, 0, 2, 0, 2, 2, 0, 2})},
        {"point 0.002 off the line stays", MakePathD({0, 0, 1, 0.002, 2, 0, 2, 2, 0, 2}), true,
         MakePathD({0, 0, 1, 0.002, 2, 0, 2, 2, 0, 2})},
        {"closed path: the first vertex takes part", MakePathD({1, 0, 2, 0, 2, 2, 0, 2, 0, 0}),
         true, MakePathD({2, 0, 2, 2, 0, 2, 0, 0})},
        {"open path keeps its ends", MakePathD({0, 0, 1, 0, 2, 0, 3, 0}), false,
         MakePathD({0, 0, 3, 0})},
        {"three points untouched", MakePathD({0, 0, 1, 0, 2, 0}), true,
         MakePathD({0, 0, 1, 0, 2, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimplifyPath(c.input, 0.001, c.closed), c.expected) << c.name;

    // Each path is reduced by itself and the results keep the order of the input.
    const PathsD many = SimplifyPaths({cases[0].input, cases[2].input}, 0.001, true);
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0], cases[0].expected);
    EXPECT_EQ(many[1], cases[2].expected);
}

// Over seeded paths as offsets and drawings give them (fine arcs, points
// just off their line, repeated points, straight runs, spikes), open and
// closed, the reduction removes the same vertices as one queue of all.
TEST(Clipper2Compat, SimplifySameAsOneQueueOfAll)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // Counts from 0 to 300 take in the empty path and those below the four-point threshold.
        const int count = std::uniform_int_distribution<int>(0, 300)(random);
        const double radius = 0.5 + 20.0 * unit(random);
        // The noise is spread evenly around zero, so an amplitude of 0.003 moves a coordinate by
        // up to 0.0015, past the smallest epsilon, while 0.0008 moves it by at most 0.0004.
        const double noise = std::vector<double>{0.0, 0.0002, 0.0008, 0.003}[seed % 4];
        PathD path;
        for (int k = 0; k < count; ++k) {
            const double a = 2.0 * Math::kPi * k / std::max(count, 1);
            PointD p(radius * std::cos(a) + noise * (unit(random) - 0.5),
                     radius * std::sin(a) + noise * (unit(random) - 0.5));
            // One draw picks the kind of point: about 10% repeats, 5% spikes, 15% straight
            // continuations and the rest plain arc points. A branch whose size condition fails
            // passes the draw on, so a first point with kind below 0.1 becomes a spike.
            const double kind = unit(random);
            if (kind < 0.1 && !path.empty())
                p = path.back(); // a repeat
            else if (kind < 0.15)
                p = PointD(p.x * 1.5, p.y * 1.5); // a spike
            else if (kind < 0.3 && path.size() >= 2)
                p = PointD(2 * path.back().x - path[path.size() - 2].x,
                           2 * path.back().y - path[path.size() - 2].y); // straight on
            path.push_back(p);
        }
        // Six exact comparisons per seed. ASSERT stops at the first difference, and its message
        // names the seed, closedness and epsilon needed to repeat it.
        for (const bool closed : {true, false})
            for (const double epsilon : {0.001, 0.01, 0.2})
                ASSERT_EQ(SimplifyPath(path, epsilon, closed),
                          referenceSimplify(path, epsilon, closed))
                    << "seed " << seed << " closed " << closed << " epsilon " << epsilon;
    }
}

// Paths with a point that is no number (its neighbours' distances are not
// numbers and order with nothing) keep the answer of the queue of entries
// that the reduction falls back on: every result's bits hashed, against the
// hash that queue gave before the reduction's queues shared their ring.
TEST(Clipper2Compat, SimplifyWithANumberlessPointKeepsTheEntriesQueuesAnswer)
{
    uint64_t hash = 1469598103934665603ull;
    size_t kept = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // At least four points, so that no path is short enough to be returned without any
        // reduction.
        const int count = 4 + int(random() % 200);
        PathD path;
        for (int k = 0; k < count; ++k) {
            const double a = 2.0 * Math::kPi * k / count;
            double x = 5.0 * std::cos(a) + 0.001 * unit(random);
            // About 3% of the points lose their x. Each point draws twice, once for the jitter and
            // once here, so adding or dropping a draw changes every later point of that seed.
            if (unit(random) < 0.03)
                x = std::numeric_limits<double>::quiet_NaN();
            path.emplace_back(x, 5.0 * std::sin(a));
        }
        for (const bool closed : {true, false}) {
            const PathD result = SimplifyPath(path, 0.01, closed);
            kept += result.size();
            for (const PointD& p : result) {
                for (const double v : {p.x, p.y}) {
                    // NaN is unequal even to itself, so comparing coordinates would reject
                    // identical results; the bits can be compared. Shifting the bytes out from the
                    // lowest up makes the hash independent of the machine's byte order, and
                    // unsigned multiplication wraps by definition.
                    uint64_t bits = 0;
                    std::memcpy(&bits, &v, sizeof bits);
                    for (int i = 0; i < 8; ++i) {
                        hash ^= (bits >> (8 * i)) & 0xffu;
                        hash *= 1099511628211ull;
                    }
                }
            }
        }
    }
    // The count covers all 400 results. If it holds and the hash does not, other vertices, another
    // order or other coordinate bits came out. Both values depend on the seeds, the order of the
    // draws and the point formula above.
    EXPECT_EQ(kept, 9197u);
    EXPECT_EQ(hash, 0xb5f8495bdcb7e385ull);
}

TEST(Clipper2Compat, PrecisionOutsideRangeThrows)
{
    const PathsD paths{unitSquareCcw()};
    for (int precision : {9, -9}) {
        // The message is part of what is checked, hence the explicit catch; for the ClipperD
        // constructor only the exception type matters. Both 9 and -9 are just past the limits, as
        // 8 and -8 are accepted below.
        try {
            InflatePaths(paths, 1.0, JoinType::Round, EndType::Polygon, 2.0, precision);
            FAIL() << "precision " << precision << " accepted";
        } catch (const Clipper2Exception& e) {
            EXPECT_STREQ(e.what(), "Precision exceeds the permitted range");
        }
        EXPECT_THROW(ClipperD{precision}, std::range_error);
    }
    EXPECT_NO_THROW(InflatePaths(paths, 1.0, JoinType::Round, EndType::Polygon, 2.0, 8));
    // A delta that is not a number gives an empty result and no exception.
    EXPECT_TRUE(
        InflatePaths(paths, std::nan(""), JoinType::Round, EndType::Polygon, 2.0, 4).empty());
    EXPECT_NO_THROW(ClipperD{-8});
}

TEST(Clipper2Compat, CoordinatesBeyondTheGridRangeThrowTheLayersError)
{
    // 1e17 at precision 2 is 1e19 grid units, past Clipper2's 2^61.
    const PathsD far{MakePathD({0, 0, 1e17, 0, 1e17, 1, 0, 1})};
    try {
        InflatePaths(far, 1.0, JoinType::Round, EndType::Polygon, 2.0, 2);
        FAIL() << "a coordinate of 1e17 accepted";
    } catch (const Clipper2Exception& e) {
        EXPECT_STREQ(e.what(), "Values exceed permitted range");
    }
    // Integer paths have no precision to scale by, so the limit applies to the coordinates
    // themselves: INT64_MAX / 2 is 2^62 - 1, about twice the permitted 2^61.
    const Paths64 far64{{Point64(0, 0), Point64(INT64_MAX / 2, 0), Point64(0, 5)}};
    EXPECT_THROW(InflatePaths(far64, 1.0, JoinType::Round, EndType::Polygon), Clipper2Exception);
    // Just inside the range still offsets.
    const PathsD near{MakePathD({0, 0, 1e15, 0, 1e15, 1, 0, 1})};
    // 1e15 at precision 2 is 1e17 grid units, below 2^61, which is about 2.3e18.
    EXPECT_FALSE(InflatePaths(near, 1.0, JoinType::Round, EndType::Polygon, 2.0, 2).empty());
}

TEST(Clipper2Compat, DeltaZeroReturnsInputUnchanged)
{
    // These coordinates have more decimals than precision 4 can hold: 0.123456789 would become
    // 0.1235 on the grid. Exact equality therefore shows that a zero delta bypasses the rounding,
    // for closed and for line end types.
    const PathsD paths{MakePathD({0.123456789, 0, 1, 0.987654321, 0.5, 2})};
    EXPECT_EQ(InflatePaths(paths, 0.0, JoinType::Round, EndType::Polygon, 2.0, 4), paths);
    EXPECT_EQ(InflatePaths(paths, 0.0, JoinType::Round, EndType::Round, 2.0, 4), paths);
}

TEST(Clipper2Compat, OpenLineInflatesToBandOfTotalWidthDelta)
{
    const PathsD line{MakePathD({0, 0, 10, 0})};
    // For a line, delta is the full width and its sign has no effect: 4 and -4 both reach 2 to
    // either side, and butt ends add no length, so the area is 10 * 4.
    for (double delta : {4.0, -4.0}) {
        const PathsD band = InflatePaths(line, delta, JoinType::Round, EndType::Butt, 2.0, 4);
        ASSERT_EQ(band.size(), 1u);
        EXPECT_NEAR(maxAbsY(band), 2.0, 1e-9);
        EXPECT_NEAR(std::abs(Area(band[0])), 40.0, 1e-6);
    }
    const PathsD rounded = InflatePaths(line, 4.0, JoinType::Round, EndType::Round, 2.0, 4);
    ASSERT_EQ(rounded.size(), 1u);
    // The round ends add two half discs of radius 2, or pi * 4, for a total of about 52.57. The
    // tolerance allows for arcs made of chords.
    EXPECT_NEAR(Area(rounded[0]), 40.0 + Math::kPi * 4.0, 0.01);
    EXPECT_GT(Area(rounded[0]), 0.0);
}

TEST(Clipper2Compat, ClosedOffsetKeepsInputOrientation)
{
    // A positive delta grows the square whichever way it runs; the direction shows only in the
    // sign of the area. The corners stay sharp because a right-angle miter reaches 1.41 times the
    // distance, under the limit of 2.
    const PathsD ccw =
        InflatePaths({unitSquareCcw()}, 1.0, JoinType::Miter, EndType::Polygon, 2.0, 4);
    const PathsD cw = InflatePaths({ReversePath(unitSquareCcw())}, 1.0, JoinType::Miter,
                                   EndType::Polygon, 2.0, 4);
    ASSERT_EQ(ccw.size(), 1u);
    ASSERT_EQ(cw.size(), 1u);
    EXPECT_NEAR(Area(ccw[0]), 9.0, 1e-9); // grown to 3 x 3 either way
    EXPECT_NEAR(Area(cw[0]), -9.0, 1e-9);
}

TEST(Clipper2Compat, ExplicitArcToleranceIsInGridUnits)
{
    // A circle of radius 10 offset at precision 6 with an arc tolerance of
    // 0.0005 grid units, by the four-axis compensation's smallest and a large
    // distance: the layer must give Clipper 1 the tolerance as it is, so it
    // matches ClipperOffset run by hand on the scaled path.
    constexpr int kPrecision = 6;
    // Must stay 10 to the power of kPrecision, or the hand-scaled path and the layer's path would
    // lie on different grids and their vertex counts could not be compared.
    constexpr double kScale = 1e6;
    constexpr double kArcTolerance = 0.0005;
    PathD circle;
    for (int i = 0; i < 360; ++i) {
        const double angle = 2.0 * Math::kPi * i / 360.0;
        circle.push_back({10.0 * std::cos(angle), 10.0 * std::sin(angle)});
    }
    ClipperLib::Path scaled;
    for (const PointD& p : circle)
        scaled.emplace_back(std::llround(p.x * kScale), std::llround(p.y * kScale));

    for (const double delta : {0.102, 3.0}) {
        SCOPED_TRACE(delta);
        const PathsD layer = InflatePaths({circle}, delta, JoinType::Round, EndType::Polygon, 2.0,
                                          kPrecision, kArcTolerance);
        ClipperLib::ClipperOffset offset(2.0, kArcTolerance);
        offset.AddPath(scaled, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths raw;
        // Only the distance is scaled, 0.102 to 102 000 units; the tolerance passed to the
        // constructor above is already in grid units.
        offset.Execute(raw, delta * kScale);

        ASSERT_EQ(layer.size(), 1u);
        ASSERT_EQ(raw.size(), 1u);
        EXPECT_EQ(layer[0].size(), raw[0].size());
        // Round joins take pi / acos(1 - tolerance / distance) steps per turn,
        // in grid units on both sides: about 31 000 at 0.102 and 172 000 at 3
        // (Clipper drops those that fall in line on the integer grid), against
        // a few hundred had the tolerance been scaled as well.
        const double stepsPerTurn = Math::kPi / std::acos(1.0 - kArcTolerance / (delta * kScale));
        // Half the theoretical count, about 15 900 and 86 000, leaves room for the vertices
        // dropped as collinear and still lies far above a few hundred.
        EXPECT_GT(static_cast<double>(layer[0].size()), stepsPerTurn / 2.0);
    }
}

TEST(Clipper2Compat, Grids)
{
    // ClipperD's scale is the first power of two strictly above 10^precision: 8192 is below 10
    // 000, so precision 4 gives 16384, and precision 0 gives 2 rather than 1.
    EXPECT_EQ(ClipperD(4).Scale(), 16384.0);
    EXPECT_EQ(ClipperD(2).Scale(), 128.0);
    EXPECT_EQ(ClipperD(0).Scale(), 2.0);

    // ClipperD rounds to 1/16384 at precision 4 ...
    ClipperD clipper(4);
    clipper.AddSubject({MakePathD({0, 0, 0.3, 0, 0.3, 0.3, 0, 0.3})});
    PathsD solution;
    ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::NonZero, solution));
    ASSERT_EQ(solution.size(), 1u);
    // 0.3 * 16384 is 4915.2, which rounds to 4915. Exact comparison works because dividing a small
    // integer by a power of two loses nothing in a double.
    for (const PointD& p : solution[0]) {
        EXPECT_TRUE(p.x == 0.0 || p.x == 4915.0 / 16384.0) << p.x;
        EXPECT_TRUE(onGrid(p.y, 1.0 / 16384.0));
    }
    // ... InflatePaths to 1/10000.
    const PathsD grown = InflatePaths({MakePathD({0, 0, 1.00004, 0, 1.00004, 1, 0, 1})}, 0.5,
                                      JoinType::Round, EndType::Polygon, 2.0, 4);
    ASSERT_EQ(grown.size(), 1u);
    for (const PointD& p : grown[0]) {
        EXPECT_TRUE(onGrid(p.x, 1e-4)) << p.x;
        EXPECT_TRUE(onGrid(p.y, 1e-4)) << p.y;
    }
}

TEST(Clipper2Compat, ExecuteFillsNestedTree)
{
    ClipperD clipper(4);
    // The inner square runs clockwise, but EvenOdd would make it a hole in either direction, since
    // only the number of enclosing contours counts.
    clipper.AddSubject(
        {MakePathD({0, 0, 10, 0, 10, 10, 0, 10}), MakePathD({4, 4, 4, 6, 6, 6, 6, 4})});
    PolyTreeD tree;
    ASSERT_TRUE(clipper.Execute(ClipType::Union, FillRule::EvenOdd, tree));
    // The tree itself stands for no contour; its children are the outer ones, and holes hang below
    // them. The counts are asserted before a child is fetched, so a wrong shape ends the test
    // there.
    ASSERT_EQ(tree.Count(), 1u);
    const PolyPathD* outer = tree.Child(0);
    EXPECT_FALSE(outer->IsHole());
    EXPECT_NEAR(Area(outer->Polygon()), 100.0, 1e-9);
    ASSERT_EQ(outer->Count(), 1u);
    EXPECT_TRUE(outer->Child(0)->IsHole());
    EXPECT_NEAR(Area(outer->Child(0)->Polygon()), -4.0, 1e-9);
    EXPECT_EQ(outer->Child(0)->Parent(), outer);
}

TEST(Clipper2Compat, ClipTypeNoneFails)
{
    Clipper64 clipper;
    clipper.AddSubject({{{0, 0}, {10, 0}, {10, 10}}});
    // Filled beforehand, so that an empty result proves the failing Execute cleared it.
    Paths64 solution{{{1, 1}}};
    EXPECT_FALSE(clipper.Execute(ClipType::None, FillRule::NonZero, solution));
    EXPECT_TRUE(solution.empty());
}

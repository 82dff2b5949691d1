// Douglas-Peucker simplification of 2D point runs.
#include "geometry/DouglasPeucker.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using Points = std::vector<glm::dvec2>;

struct SimplifyCase
{
    const char* name;
    Points input;
    Points expected;
};

// Runs `body` on a thread with a small stack, so that recursion proportional
// to the input length would overflow it.
void runOnSmallStack(const std::function<void()>& body)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    // Each thread gets 256 KiB, so nesting thousands of levels deep would run out of stack.
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    auto trampoline = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // The thread argument is a plain void pointer, so const is cast away here and put back inside
    // the trampoline; the body itself is never modified.
    ASSERT_EQ(pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&body)),
              0);
    // The thread works through a reference to the caller's function object, so it must finish
    // before this function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Distance to the infinite line through a and b: the cross product divided by the length of b - a.
// For a = (0,0), b = (0,2), p = (3,1) this is 6 / 2 = 3. The points a and b must differ, otherwise
// it is 0 / 0.
double distanceFromLine(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& p)
{
    const glm::dvec2 d = b - a;
    return std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

// The function takes no tolerance argument; the cases bracket the built-in one, dropping a point
// 0.0005 off the chord and keeping one 0.002 off. First and last points stay even when they
// coincide, as the last case shows.
TEST(DouglasPeucker, KeepsPointsFartherThanTheTolerance)
{
    const std::vector<SimplifyCase> cases = {
        {"empty", {}, {}},
        {"one point", {{3, 4}}, {{3, 4}}},
        {"two points", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"within tolerance", {{0, 0}, {1, 0.0005}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"beyond tolerance", {{0, 0}, {1, 0.002}, {2, 0}}, {{0, 0}, {1, 0.002}, {2, 0}}},
        {"vertical run", {{0, 0}, {0.0005, 1}, {0, 2}}, {{0, 0}, {0, 2}}},
        {"equal maxima split at the first",
         {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}},
         {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
        {"collinear interior", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {3, 3}}},
        // A closed loop has no chord: distances are taken from the common point.
        {"closed square loop",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"closed loop within tolerance of its start",
         {{5, 5}, {5.0005, 5}, {5, 5.0005}, {5, 5}},
         {{5, 5}, {5, 5}}},
    };
    for (const SimplifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitLine2DUnique(c.input), c.expected);
    }
}

TEST(DouglasPeucker, SimplifiesAStretchOfTheListInPlace)
{
    DouglasPuecker2D<std::tuple<double, double>, p2dAccessor> simplifier;
    simplifier.points = {{0, 0}, {1, 0}, {2, 0}, {3, 5}, {4, 0}, {5, 0}};
    auto first = simplifier.points.begin();
    // The end of the stretch is inclusive: (2,0) is its last point and stays, while (1,0) between
    // the ends is erased.
    auto last = std::next(first, 2);
    simplifier.simplify(first, last, 0.001);
    const std::list<std::tuple<double, double>> expected = {{0, 0}, {2, 0}, {3, 5}, {4, 0}, {5, 0}};
    EXPECT_EQ(simplifier.points, expected);

    EXPECT_DOUBLE_EQ(simplifier.pointDistance({0, 0}, {3, 4}), 5.0);
    // The point comes last here, after the two points of the line.
    EXPECT_DOUBLE_EQ(simplifier.lineDistance({0, 0}, {0, 2}, {3, 1}), 3.0);
}

// Over seeded polylines (walks, waves below and above the tolerance,
// closed loops, repeated and non-finite points) the polyline form keeps
// exactly the points the list simplifier keeps.
TEST(DouglasPeucker, PolylineFormKeepsWhatTheListKeeps)
{
    // A seed fixes one polyline, and the failure messages name it. Counts start at 0, so empty and
    // single-point input can occur too.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        const int count = std::uniform_int_distribution<int>(0, 2000)(random);
        // The tolerance is 0.001, so the steps lie below, at and above it; x advances by 0 to 2
        // steps at a time.
        const double step = std::vector<double>{0.0001, 0.001, 0.01, 1.0}[seed % 4];
        Points points;
        glm::dvec2 at(unit(random), unit(random));
        for (int k = 0; k < count; ++k) {
            const double kind = unit(random);
            if (kind < -0.9 && !points.empty())
                at = points.back(); // a repeat
            else if (kind > 0.995)
                at.x = std::numeric_limits<double>::quiet_NaN();
            else
                at += glm::dvec2(step * (1.0 + unit(random)), step * unit(random));
            // After a NaN the walk returns to the first point. Adding to the NaN would otherwise
            // turn every later x into NaN as well.
            if (!std::isfinite(at.x))
                points.push_back(at), at = points.front();
            else
                points.push_back(at);
        }
        if (seed % 3 == 0 && !points.empty())
            points.push_back(points.front()); // closed
        DouglasPuecker2D<std::tuple<double, double>, p2dAccessor> list;
        for (const glm::dvec2& p : points)
            list.points.emplace_back(p.x, p.y);
        // An empty list has no last element, so std::prev(end()) must not be formed for it.
        if (!list.points.empty())
            list.simplify(list.points.begin(), std::prev(list.points.end()), 0.001);
        const Points kept = fitLine2DUnique(points);
        // Equal sizes are required before the loop below moves through both sequences with a
        // single bound.
        ASSERT_EQ(kept.size(), list.points.size()) << "seed " << seed;
        auto it = list.points.begin();
        for (size_t k = 0; k < kept.size(); ++k, ++it) {
            const glm::dvec2 expected(std::get<0>(*it), std::get<1>(*it));
            // NaN never equals itself, so two points with NaN in x are matched by hand on y, which
            // stays finite in this generator.
            const bool same =
                (kept[k] == expected) ||
                (std::isnan(kept[k].x) && std::isnan(expected.x) && kept[k].y == expected.y);
            ASSERT_TRUE(same) << "seed " << seed << " point " << k;
        }
    }
}

TEST(DouglasPeucker, LongRunsNeedNoDeepStack)
{
    // An outward square spiral: every split falls near the end of its
    // stretch, so a recursive split would nest thousands of levels deep.
    runOnSmallStack([] {
        const glm::dvec2 directions[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        Points spiral;
        // Radii grow from 1 to about 21,900 while the direction turns by 90 degrees each time, so
        // every point lies far from the chord of its neighbours and all 10,000 must stay.
        for (int j = 0; j < 10000; ++j)
            spiral.push_back(std::pow(1.001, j) * directions[j % 4]);
        EXPECT_EQ(fitLine2DUnique(spiral).size(), spiral.size());
    });

    // A million points of a gentle wave: every dropped point stays within the
    // tolerance of the kept segment that replaces it.
    runOnSmallStack([] {
        Points wave;
        wave.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) {
            // Computing x from the index rather than adding 0.01 repeatedly avoids accumulated
            // rounding over a million points.
            const double x = i * 0.01;
            wave.emplace_back(x, std::sin(x / 50.0));
        }
        const Points kept = fitLine2DUnique(wave);
        ASSERT_GE(kept.size(), 2u);
        // At a crest the curvature is 1/2500, so a chord may span about 4.5 units, some 450
        // samples, before it strays 0.001 from the curve. A tenth of the points is therefore a
        // generous limit.
        EXPECT_LT(kept.size(), wave.size() / 10);
        EXPECT_EQ(kept.front(), wave.front());
        EXPECT_EQ(kept.back(), wave.back());

        size_t segment = 0;
        double worst = 0;
        for (const glm::dvec2& p : wave) {
            // Both runs increase in x, so the segment index only moves forward and the whole check
            // takes linear time.
            while (segment + 1 < kept.size() && p.x > kept[segment + 1].x)
                ++segment;
            if (segment + 1 < kept.size())
                worst = std::max(worst, distanceFromLine(kept[segment], kept[segment + 1], p));
        }
        EXPECT_LE(worst, 0.001);
    });
}

namespace {

// One run of a longer vector: first and last are inclusive indices, before holds the flags passed
// in and expected the flags afterwards.
struct MarkCase
{
    const char* name;
    Points points;
    std::size_t first, last;
    double epsilon;
    std::vector<bool> before, expected;
};

// Squared distance from the line through a and b, the measure the 3D users
// pair with a squared tolerance.
double squaredFromLine(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    // Squaring makes the measure match a squared epsilon: 0.1 away gives 0.01, which is within
    // 0.011 but beyond 0.009.
    const double d = distanceFromLine(a, b, p);
    return d * d;
}

} // namespace

TEST(DouglasPeucker, MarksWhatARunOfAVectorKeeps)
{
    const double nan = std::nan("");
    // In the equal maxima case (1,1) and (2,1) are both 1 from the chord. Splitting at (1,1)
    // leaves (2,1) about 0.45 from the next chord, squared 0.2, below 0.5, so it is dropped.
    // Splitting at (2,1) would keep the other point instead.
    const std::vector<MarkCase> cases = {
        {"whole run, one peak",
         {{0, 0}, {1, 1.5}, {2, 3}, {3, 1.5}, {4, 0}},
         0,
         4,
         0.01,
         {false, false, false, false, false},
         {true, false, true, false, true}},
        {"squared measure: 0.1 away is within a squared 0.011",
         {{0, 0}, {1, 0.1}, {2, 0}},
         0,
         2,
         0.011,
         {false, false, false},
         {true, false, true}},
        {"squared measure: 0.1 away is beyond a squared 0.009",
         {{0, 0}, {1, 0.1}, {2, 0}},
         0,
         2,
         0.009,
         {false, false, false},
         {true, true, true}},
        {"flags outside the run stay as they were",
         {{0, 0}, {1, 5}, {2, 0}, {3, 0}, {4, 0}},
         2,
         4,
         0.01,
         {false, true, false, true, false},
         {false, true, true, false, true}},
        {"one point run", {{0, 0}, {1, 1}}, 1, 1, 0.01, {false, false}, {false, true}},
        {"equal maxima: the first splits",
         {{0, 0}, {1, 1}, {2, 1}, {3, 0}},
         0,
         3,
         0.5,
         {false, false, false, false},
         {true, true, false, true}},
        // Below zero every measurable point stays; one without a distance
        // must not split (it used to push the same stretch for ever).
        {"negative epsilon keeps measurable points",
         {{0, 0}, {1, 0}, {2, 0}},
         0,
         2,
         -2.0,
         {false, false, false},
         {true, true, true}},
        {"NaN interior with a negative epsilon",
         {{0, 0}, {nan, nan}, {2, 0}},
         0,
         2,
         -2.0,
         {false, false, false},
         {true, false, true}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are both input and output, so each case works on a copy. Marking only sets
        // flags, for the two ends of the run and the split points between them; it clears none.
        std::vector<bool> kept = c.before;
        douglasPeuckerMark(c.points, c.first, c.last, c.epsilon, squaredFromLine, kept);
        EXPECT_EQ(kept, c.expected);
    }
}

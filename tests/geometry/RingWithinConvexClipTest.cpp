// A ring inside a convex clip answered without the sweep: whenever the
// answer is given it is Clipper 1's intersection point for point, over
// seeded families of rings the sweep is hard on (offset arcs on a fine grid,
// rounded and noisy stars, repeated and collinear points, flat tops, thin
// spikes and slots, rings that leave the clip).
#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "geometry/clipper2/Clipper2RingInClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

using namespace Clipper2Lib;

namespace {

Path64 circleOf(double radius, int points, double scale)
{
    Path64 circle;
    for (int i = 0; i < points; ++i) {
        const double a = double(i) * 2.0 * Math::kPi / double(points);
        circle.emplace_back(RoundToInt64(radius * std::cos(a) * scale),
                            RoundToInt64(radius * std::sin(a) * scale));
    }
    return circle;
}

Paths64 sweptIntersection(const Path64& ring, const Path64& clip)
{
    Clipper64 clipper;
    clipper.AddSubject({ring});
    clipper.AddClip({clip});
    Paths64 out;
    clipper.Execute(ClipType::Intersection, FillRule::NonZero, out);
    return out;
}

struct Tally
{
    int answered = 0;
    int asked = 0;
};

// The answer, when there is one, is the sweep's one path exactly.
void expectSweepAnswer(const Path64& ring, const Path64& clip, Tally& tally,
                       const std::string& what)
{
    ++tally.asked;
    const std::optional<Path64> answer = RingWithinConvexClip(ring, clip);
    if (!answer)
        return;
    ++tally.answered;
    const Paths64 swept = sweptIntersection(ring, clip);
    ASSERT_EQ(swept.size(), 1u) << what;
    ASSERT_EQ(swept[0].size(), answer->size()) << what;
    EXPECT_TRUE(swept[0] == *answer) << what;
}

// A star about the origin: sorted angles, radii shaken by `noise`, snapped
// to a coarse grid, points repeated, midpoints added or a flat top forced,
// by kind; either orientation, any first vertex.
Path64 starRing(std::mt19937& random, int kind)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = 3 + int(random() % 300);
    const double radius = 2.0 + unit(random) * 5e7 * (random() % 4 == 0 ? 1e-3 : 1.0);
    const double noise = unit(random) * (random() % 2 ? 0.9 : 0.01);
    std::vector<double> angles(static_cast<size_t>(n));
    for (double& a : angles)
        a = unit(random) * 2.0 * Math::kPi;
    std::sort(angles.begin(), angles.end());
    Path64 ring;
    for (int i = 0; i < n; ++i) {
        const double r = radius * (1.0 - noise * unit(random));
        double x = r * std::cos(angles[size_t(i)]), y = r * std::sin(angles[size_t(i)]);
        if (kind == 1) {
            x = std::round(x / 7.0) * 7.0;
            y = std::round(y / 5.0) * 5.0;
        }
        ring.emplace_back(RoundToInt64(x), RoundToInt64(y));
        if (kind == 2 && random() % 5 == 0)
            ring.push_back(ring.back());
        if (kind == 3 && random() % 4 == 0 && i + 1 < n) {
            const double b = angles[size_t(i) + 1];
            ring.emplace_back(RoundToInt64((x + r * std::cos(b)) / 2.0),
                              RoundToInt64((y + r * std::sin(b)) / 2.0));
        }
    }
    if (kind == 4 && n > 4) {
        const size_t k = random() % size_t(n);
        ring[(k + 1) % ring.size()].y = ring[k].y;
    }
    if (random() % 2)
        std::reverse(ring.begin(), ring.end());
    std::rotate(ring.begin(), ring.begin() + long(random() % ring.size()), ring.end());
    return ring;
}

TEST(RingWithinConvexClip, AnswersAsTheSweepOnSeededStarRings)
{
    std::mt19937 random(1033);
    Tally tally;
    for (int t = 0; t < 6000; ++t) {
        const double clipRadius = 1e3 + double(random() % 100000000);
        const Path64 clip = circleOf(clipRadius, 360, 1.0);
        const Path64 ring = starRing(random, t % 5);
        expectSweepAnswer(ring, clip, tally, "star " + std::to_string(t));
        if (HasFailure())
            return;
    }
    // Both roads are taken: the answer is compared, not only refused.
    EXPECT_GT(tally.answered, tally.asked / 10);
    EXPECT_LT(tally.answered, tally.asked);
}

// Offsets the slice loops meet: a loop grown on the 10^-6 grid with a fine
// arc tolerance, then put on the 2^20 grid of the cut, as the roughing
// planner does; the stock circle as the clip.
TEST(RingWithinConvexClip, AnswersAsTheSweepOnGrownLoops)
{
    std::mt19937 random(4);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double scale = ClipperDScale(6);
    Tally tally;
    for (int t = 0; t < 60; ++t) {
        const int n = 8 + int(random() % 600);
        const double radius = 1.0 + unit(random) * 30.0;
        const double wobble = t % 3 == 0 ? 0.0 : unit(random) * 0.3;
        PathD loop;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * Math::kPi * i / n;
            const double r = radius * (1.0 + wobble * std::sin(5.0 * a + t));
            loop.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        if (t % 2)
            std::reverse(loop.begin(), loop.end());
        const double distance = t % 4 == 0 ? -0.05 * radius : 0.01 + unit(random);
        const double arcTolerance = t % 5 == 0 ? 0.02 : 0.0005;
        const PathsD grown =
            InflatePaths({loop}, distance, JoinType::Round, EndType::Polygon, 2.0, 6, arcTolerance);
        const Paths64 subject = ScalePaths64(grown, scale);
        ASSERT_FALSE(subject.empty());
        // Stocks around, just around and cutting through the loop.
        for (const double stock : {100.0, radius * 1.6, radius * 1.02, radius * 0.9}) {
            PathD circle;
            for (int i = 0; i < 360; ++i) {
                const double a = double(i) * 2.0 * Math::kPi / 360.0;
                circle.emplace_back(stock * std::cos(a), stock * std::sin(a));
            }
            expectSweepAnswer(subject[0], ScalePath64(circle, scale), tally,
                              "grown " + std::to_string(t) + " in " + std::to_string(stock));
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(tally.answered, tally.asked / 3);
    EXPECT_LT(tally.answered, tally.asked);
}

// Rings the answer must leave to the sweep, each for its own reason, and
// rings it may answer only exactly as the sweep does.
TEST(RingWithinConvexClip, LeavesTheHardRingsToTheSweep)
{
    const Path64 clip = circleOf(1e6, 360, 1.0);
    struct Case
    {
        const char* name;
        Path64 ring;
        bool answered;
    };
    const Case cases[] = {
        {"square", {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, true},
        {"square clockwise", {{-100, 100}, {100, 100}, {100, -100}, {-100, -100}}, true},
        {"leaves the clip", {{-100, -100}, {2000000, -100}, {100, 100}, {-100, 100}}, false},
        {"touches the clip edge", {{-100, -100}, {1000000, 0}, {100, 100}, {-100, 100}}, false},
        {"centre outside", {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}, false},
        {"twice round",
         {{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 1}, {0, 101}, {-101, 0}, {0, -101}},
         false},
        // A spike two units wide at its foot: one row below its tip its
        // sides are closer than the sweep's rounding keeps apart.
        {"thin spike",
         {{-10000, -10000},
          {10000, -10000},
          {10000, 10000},
          {1, 10000},
          {0, 90000},
          {-1, 10000},
          {-10000, 10000}},
         false},
        // A slot whose flat bottom is one unit wide: its walls a row above
        // it are about a unit apart.
        {"thin slot",
         {{-10000, -10000},
          {10000, -10000},
          {10000, 10000},
          {100, 10000},
          {0, 5000},
          {-1, 5000},
          {-101, 10000},
          {-10000, 10000}},
         false},
        // The same slot wide open is answered.
        {"open slot",
         {{-10000, -10000},
          {10000, -10000},
          {10000, 10000},
          {400, 10000},
          {30, 5000},
          {-30, 5000},
          {-400, 10000},
          {-10000, 10000}},
         true},
        // A spike folded back past a one-unit edge, its last edge nearly
        // through the centre: the sweep drops a vertex of it.
        {"folded spike",
         {{30000, -30000},
          {30000, 30000},
          {-2444, 12973},
          {-2498, 11390},
          {-2141, 9590},
          {-2141, 9589},
          {-2612, 11698},
          {-2786, 12278},
          {-2751, 11220},
          {-30000, 30000},
          {-30000, -30000}},
         false},
        // Seen from the centre, a ring this small is too coarse to search.
        {"near the centre", {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, false},
        {"two tops apart", {{-100, -100}, {0, -50}, {100, -100}, {100, 100}, {-100, 100}}, false},
        {"too few", {{0, 0}, {1, 0}}, false},
        {"out of range", {{-100, -100}, {100, -100}, {100, 1LL << 40}, {-100, 100}}, false},
    };
    for (const Case& c : cases) {
        const std::optional<Path64> answer = RingWithinConvexClip(c.ring, clip);
        EXPECT_EQ(answer.has_value(), c.answered) << c.name;
        if (answer) {
            const Paths64 swept = sweptIntersection(c.ring, clip);
            ASSERT_EQ(swept.size(), 1u) << c.name;
            EXPECT_TRUE(swept[0] == *answer) << c.name;
        }
    }
}

} // namespace

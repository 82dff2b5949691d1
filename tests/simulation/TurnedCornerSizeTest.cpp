// What the bar's verdict says of the material a job's finishing ball
// leaves in a part's inside corners, against the test's own reckoning of a
// ball over the part's profile (ProfileBall): the ball size it names where
// no chosen cutter fits, and that it says so exactly where none does.
#include "tests/simulation/TurnedJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace turned_cases {

namespace {

// The part of the profile through `points`, at X5 on the bar.
turned::TurnedPart profiled(std::vector<glm::dvec2> points)
{
    turned::TurnedPart part;
    part.profile = std::move(points);
    part.shift = 5.0;
    return part;
}

// A shoulder at xs from radius `from` to `to` (up or down), appended to the
// profile: its inside corner rounded by rf, its wall a hair off upright so
// that the mesh holds it as drawn.
void shoulder(std::vector<glm::dvec2>& points, double xs, double from, double to, double rf)
{
    const int arc = rf > 0.0 ? 12 : 0;
    if (to > from) {
        for (int k = 0; k <= arc; ++k) {
            const double t = k * M_PI / 24.0;
            points.emplace_back(xs - rf + rf * std::sin(t), from + rf - rf * std::cos(t));
        }
        points.emplace_back(xs + 0.02, to);
    } else {
        points.emplace_back(xs - 0.02, from);
        for (int k = 0; k <= arc; ++k) {
            const double t = k * M_PI / 24.0;
            points.emplace_back(xs + rf - rf * std::cos(t), to + rf - rf * std::sin(t));
        }
    }
}

// A corner the finishing ball is too big for, roughed by a smaller ball
// that leaves 0.4 mm (its one move in the air: it only has to be one of
// the job's cutters): the size named is the largest ball that reaches the
// region's worst ray within the tolerance, by the test's own reckoning on
// the profile, never more, and no more than a tenth less.
TEST(TurnedCornerSize, TheSizeNamedIsTheLargestBallThatReachesTheWorstRay)
{
    struct Case
    {
        const char* name;
        turned::TurnedPart part;
        double ball; // the finishing ball's radius
    };
    // A shoulder from radius 6 up to 9 at X12, its corner rounded by rf.
    const auto filleted = [](double rf) {
        std::vector<glm::dvec2> points{{0.0, 6.0}};
        shoulder(points, 12.0, 6.0, 9.0, rf);
        points.emplace_back(30.0, 9.0);
        return profiled(points);
    };
    const auto grooved = [](double x0, double width, double depth) {
        turned::TurnedPart part = profiled({{0.0, 8.0}, {30.0, 8.0}});
        part.grooves = {{x0, x0 + width, depth}};
        return part;
    };
    const std::vector<Case> cases = {
        {"a groove 5 wide and 3 deep, a 3.2 ball", grooved(10.0, 5.0, 3.0), 1.6},
        {"a groove 4 wide and 2 deep, a 2.4 ball", grooved(12.0, 4.0, 2.0), 1.2},
        {"a fillet of 0.6 at a shoulder, a 3.2 ball", filleted(0.6), 1.6},
        {"a V notch of 90 degrees, 2 deep, a 3.2 ball",
         profiled({{0.0, 8.0}, {14.0, 8.0}, {16.0, 6.0}, {18.0, 8.0}, {30.0, 8.0}}), 1.6},
        {"a V notch of 60 degrees, 3 deep, a 3.2 ball",
         profiled({{0.0, 8.0},
                   {14.0, 8.0},
                   {14.0 + std::sqrt(3.0), 5.0},
                   {14.0 + 2.0 * std::sqrt(3.0), 8.0},
                   {30.0, 8.0}}),
         1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Operation roughing = program(cutter(0, 0.5), {{3.0, 12.0, 0.0}, {37.0, 12.0, 0.0}});
        roughing.allowance = 0.4;
        const std::vector<Operation> job{roughing, finishing(c.part, c.ball, 0.2)};
        const verdict::Verdict v = verdict::judgeTurnedJob(job, corners(c.part), bar());
        ASSERT_TRUE(v.standingJudged);
        const ProfileBall exact(c.part, -2.0 * c.ball, c.part.length() + 2.0 * c.ball);
        int named = 0;
        for (const verdict::Region& r : v.regions) {
            if (r.reason != verdict::Reason::NoCutterFits)
                continue;
            ++named;
            const double x = r.at.x - c.part.shift;
            const double truth =
                2.0 * exact.largest(x, c.part.profileRadius(x), verdict::kTolerance, c.ball);
            std::printf("[ corner ] %s: at X%.3f named %.3f, the largest ball reaching it %.3f\n",
                        c.name, r.at.x, r.neededDiameter, truth);
            EXPECT_LE(r.neededDiameter, truth + 1e-4) << "at X" << r.at.x;
            EXPECT_GE(r.neededDiameter, 0.9 * truth) << "at X" << r.at.x;
        }
        EXPECT_GT(named, 0) << told(v);
    }
}
// A bar of the family: a square groove, then a shoulder up or down whose
// inside corner is sharp or rounded, each of a size drawn from the seed,
// and a finishing ball of a drawn size, as a roughing flat end leaves them
// within its 0.4 mm; the finishing pass goes everywhere at the ball's drop
// but over a plain stretch near the end, which it leaves 0.3 mm high.
struct CornerBar
{
    turned::TurnedPart part;
    double ball = 0.0;
    Lift lift;
    // Where a sharp inside corner's wall stands and which way its floor
    // lies (+1 towards higher X), on the part's own X.
    std::vector<std::pair<double, int>> walls;
    std::string described;
};

CornerBar cornerBar(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    CornerBar bar;
    // Within the bar's radius 10 all along.
    const double r0 = uniform(5.5, 7.0);
    const double g0 = uniform(3.0, 5.0), width = uniform(3.2, 6.0), depth = uniform(1.0, 2.5);
    const double xs = g0 + width + uniform(3.0, 5.0);
    const bool up = random() % 2 == 0;
    const double r1 = up ? r0 + uniform(1.0, 2.5) : r0 - uniform(1.0, 2.0);
    const double rf = random() % 3 == 0 ? 0.0 : uniform(0.3, 2.0);
    std::vector<glm::dvec2> points{{0.0, r0}};
    shoulder(points, xs, r0, r1, rf);
    points.emplace_back(30.0, r1);
    bar.part = profiled(points);
    bar.part.grooves = {{g0, g0 + width, depth}};
    bar.ball = uniform(0.8, 1.6);
    bar.lift = {23.0, 27.0, 0.3};
    bar.walls = {{g0, 1}, {g0 + width, -1}};
    if (rf == 0.0)
        bar.walls.emplace_back(xs, up ? -1 : 1);
    bar.described = bar.part.describe() + "; shoulder's corner " + std::to_string(rf) +
                    "; ball radius " + std::to_string(bar.ball);
    return bar;
}

class TurnedCornerReason : public ::testing::TestWithParam<std::uint32_t>
{
};

// What stands where the pass went, the ball cannot reach: every region
// there says no chosen cutter fits, with a size that fits; a sharp corner
// the ball leaves well above the tolerance a little off its wall is named
// so; and what the lifted stretch leaves, which the ball reaches, says a
// toolpath could go there, never that no cutter fits.
TEST_P(TurnedCornerReason, NoChosenCutterFitsExactlyWhereNoChosenBallReaches)
{
    const CornerBar c = cornerBar(GetParam());
    SCOPED_TRACE("seed " + std::to_string(GetParam()) + ": " + c.described);
    Operation roughing = program(cutter(1, 1.0), {{3.0, 12.0, 0.0}, {37.0, 12.0, 0.0}});
    roughing.allowance = 0.4;
    const std::vector<Operation> job{roughing, finishing(c.part, c.ball, 0.2, c.lift)};
    const verdict::Verdict v = verdict::judgeTurnedJob(job, corners(c.part), bar());
    ASSERT_TRUE(v.standingJudged);
    const double tolerance = verdict::kTolerance;
    const ProfileBall exact(c.part, -2.0 * c.ball, c.part.length() + 2.0 * c.ball);
    bool liftNamed = false;
    for (const verdict::Region& r : v.regions) {
        const double x = r.at.x - c.part.shift;
        const double surface = c.part.profileRadius(x);
        const bool ballReaches = exact.reach(x, c.ball) <= surface + tolerance;
        if (x >= c.lift.x0 - c.ball && x <= c.lift.x1 + c.ball) {
            liftNamed = true;
            EXPECT_TRUE(ballReaches) << "X" << r.at.x;
            EXPECT_EQ(r.reason, verdict::Reason::NotCut) << "X" << r.at.x << told(v);
            continue;
        }
        EXPECT_FALSE(ballReaches) << "a region at X" << r.at.x << " the ball reaches" << told(v);
        EXPECT_EQ(r.reason, verdict::Reason::NoCutterFits) << "X" << r.at.x << told(v);
        EXPECT_LE(r.neededDiameter, 2.0 * exact.largest(x, surface, tolerance, c.ball) + 1e-4)
            << "X" << r.at.x;
    }
    EXPECT_TRUE(liftNamed) << told(v);
    std::string named;
    for (const verdict::Region& r : v.regions)
        named += r.reason == verdict::Reason::NoCutterFits
                     ? " X" + std::to_string(r.at.x) + " needs " + std::to_string(r.neededDiameter)
                     : " X" + std::to_string(r.at.x) + " not cut";
    std::printf("[ corners ] seed %u, ball %.2f:%s\n", GetParam(), 2.0 * c.ball, named.c_str());
    for (const auto& [wall, side] : c.walls) {
        const double x = wall + 0.6 * side;
        if (!(exact.reach(x, c.ball) > c.part.profileRadius(x) + tolerance + 0.05))
            continue;
        const double at = x + c.part.shift;
        const auto covering =
            std::find_if(v.regions.begin(), v.regions.end(), [at](const verdict::Region& r) {
                return r.low.x <= at && at <= r.high.x;
            });
        ASSERT_NE(covering, v.regions.end()) << "the corner at X" << at << " unnamed" << told(v);
        EXPECT_EQ(covering->reason, verdict::Reason::NoCutterFits) << "X" << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnedCornerReason,
                         ::testing::Range(std::uint32_t(1), std::uint32_t(6)));

} // namespace

} // namespace turned_cases

// The one verdict on a bar, on analytic jobs: a round bar, parts of
// revolution and programs written move by move (X along the axis, Z the
// tip's distance from it, A the turn), so that the radius each move leaves,
// how deep it goes into the part and what is left standing are known
// without the replay.
#include "simulation/TurnedVerdict.h"
#include "simulation/CutterProfile.h"
#include "simulation/ProgramMoves.h"
#include "simulation/RotaryReplay.h"
#include "tests/support/fouraxis/TurnedPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using tridexel::MillingTool;
using verdict::Operation;
using verdict::Piece;

namespace turned_cases {

namespace turned = brenwick::test::turned;

constexpr double kBarRadius = 10.0;
constexpr double kBarLength = 40.0;

MillingTool cutter(int kind, double radius, double flute = 20.0)
{
    MillingTool tool;
    tool.kind = kind; // 0 ball, 1 flat
    tool.radius = radius;
    tool.tipRadius = radius;
    tool.fluteLength = flute;
    tool.shoulderLength = flute;
    return tool;
}

// A machine position: X, Z and A in degrees (Y stays 0).
struct At
{
    double x, z, a;
};

// The moves through the positions, line k + 1 for the move to the k-th,
// from 5 mm above the bar over the first; cuts, or rapids when asked.
Operation program(const MillingTool& tool, const std::vector<At>& points, bool rapid = false)
{
    Operation out;
    out.program.tools[1] = tool;
    out.program.activeTool = tool;
    tridexel::MoveSink sink{out.program.moves};
    At from{points.front().x, kBarRadius + 5.0, points.front().a};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::size_t first = out.program.moves.size();
        tridexel::appendMove(sink, rapid ? 1 : 0, {from.x, 0.0, from.z},
                             {points[k].x, 0.0, points[k].z}, 1, from.a, points[k].a);
        for (std::size_t m = first; m < out.program.moves.size(); ++m)
            out.program.moves[m].sourceLine = k + 1;
        from = points[k];
    }
    return out;
}

// Down to z at each station from x0 to x1 `step` apart, a whole turn at
// each; the turns go on from one station to the next.
std::vector<At> turning(double x0, double x1, double z, double step)
{
    std::vector<At> points;
    double a = 0.0;
    for (double x = x0; x <= x1 + 1e-9; x += step) {
        points.push_back({x, z, a});
        a += 360.0;
        points.push_back({x, z, a});
    }
    return points;
}

verdict::RotaryGrids barGrids(double cell = 0.2)
{
    verdict::RotaryGrids grids;
    grids.grid.x0 = 0.0;
    grids.grid.cell = cell;
    grids.grid.columns = int(std::ceil(kBarLength / cell));
    grids.grid.rows = int(std::ceil(2.0 * M_PI * kBarRadius / cell));
    grids.material = verdict::roundBarRadii(grids.grid, kBarRadius);
    grids.part.assign(grids.grid.size(), verdict::kNoRadius);
    grids.outermost = kBarRadius;
    return grids;
}

std::vector<glm::dvec3> corners(const turned::TurnedPart& part)
{
    std::vector<glm::dvec3> out;
    for (const auto& t : part.triangles())
        for (int k = 0; k < 3; ++k)
            out.emplace_back(t[3 * k], t[3 * k + 1], t[3 * k + 2]);
    return out;
}

// A cylinder of radius 6 from X5 to X35, a groove of `width` and 2 deep
// from X12 when asked.
turned::TurnedPart shaft(double grooveWidth = 0.0)
{
    turned::TurnedPart part;
    part.profile = {{0.0, 6.0}, {30.0, 6.0}};
    if (grooveWidth > 0.0)
        part.grooves = {{7.0, 7.0 + grooveWidth, 2.0}};
    part.shift = 5.0;
    return part;
}

verdict::Bar bar()
{
    verdict::Bar b;
    b.x0 = 0.0;
    b.x1 = kBarLength;
    b.radius = kBarRadius;
    return b;
}

std::string told(const verdict::Verdict& v)
{
    std::string out;
    for (const verdict::Region& r : v.regions)
        out += "\n  X" + std::to_string(r.low.x) + ".." + std::to_string(r.high.x) + " A" +
               std::to_string(r.low.y) + ".." + std::to_string(r.high.y) + " " +
               std::to_string(r.height) + " high";
    return out;
}

// A whole turn at one station leaves the radius the tip stood at under a
// flat end's width, a ball's arc under a ball, and the bar beside them.
TEST(TurnedVerdict, AWholeTurnLeavesTheCuttersProfileExactly)
{
    verdict::RotaryGrids grids = barGrids();
    const auto flat = program(cutter(1, 2.0), {{20.0, 7.0, 0.0}, {20.0, 7.0, 360.0}});
    const auto ball = program(cutter(0, 2.0), {{10.0, 6.0, 0.0}, {10.0, 6.0, 360.0}});
    ASSERT_TRUE(verdict::replayTurnedOperation(flat, grids, verdict::kTolerance).replayed);
    ASSERT_TRUE(verdict::replayTurnedOperation(ball, grids, verdict::kTolerance).replayed);
    const verdict::RotaryLayout& g = grids.grid;
    for (int row : {0, g.rows / 3, g.rows - 1})
        for (int column = 0; column < g.columns; ++column) {
            const double x = g.xAt(column);
            double expected = kBarRadius;
            if (std::fabs(x - 20.0) < 2.0)
                expected = 7.0;
            else if (std::fabs(x - 10.0) < 2.0)
                expected = 8.0 - std::sqrt(4.0 - (x - 10.0) * (x - 10.0));
            EXPECT_NEAR(grids.material[g.index(column, row)], expected, 1e-6)
                << "X" << x << " row " << row;
        }
}

// A flat end plunged at one turn cuts a flat, not an arc: a ray at angle t
// from it is cut to 7 / cos t where the tool holds it out to the bar's
// surface, and keeps the bar where the tool's side lets it out beneath.
TEST(TurnedVerdict, APlungeWithoutATurnCutsAFlat)
{
    verdict::RotaryGrids grids = barGrids();
    const auto plunge = program(cutter(1, 3.0), {{20.0, 7.0, 0.0}});
    ASSERT_TRUE(verdict::replayTurnedOperation(plunge, grids, verdict::kTolerance).replayed);
    const verdict::RotaryLayout& g = grids.grid;
    const int column = g.columnOf(20.05);
    const double half = std::sqrt(9.0 - std::pow(g.xAt(column) - 20.0, 2));
    for (int row = -g.rows / 4; row <= g.rows / 4; ++row) {
        const double t = g.angleAt(row);
        const double expected =
            kBarRadius * std::fabs(std::sin(t)) <= half ? 7.0 / std::cos(t) : kBarRadius;
        EXPECT_NEAR(grids.material[g.index(column, row)], expected, 1e-6)
            << "at " << t * 180.0 / M_PI << " degrees";
    }
}

// What met the material and how deep, each on its own bar.
TEST(TurnedVerdict, FaultsNameThePieceTheLineAndTheDepth)
{
    struct Case
    {
        const char* name;
        Operation operation;
        bool intoPart;
        Piece piece;
        double depth;
        std::uint64_t line;
    };
    const turned::TurnedPart part = shaft();
    const std::vector<Case> cases = {
        // A 2 mm flute turned 4 mm into the bar: the shank meets 2 once it
        // turns (going straight in, the flute clears the shank's way).
        {"beyond the flute", program(cutter(1, 2.0, 2.0), {{20.0, 6.0, 0.0}, {20.0, 6.0, 360.0}}),
         false, Piece::Shank, 2.0, 2},
        // A rapid down 1 mm into the bar, then along it.
        {"a rapid in the bar", program(cutter(1, 2.0), {{2.0, 9.0, 0.0}, {30.0, 9.0, 0.0}}, true),
         false, Piece::Rapid, 1.0, 1},
        // A turn 1 mm into the radius 6 part.
        {"into the part", program(cutter(1, 2.0), {{20.0, 5.0, 0.0}, {20.0, 5.0, 360.0}}), true,
         Piece::Flute, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const verdict::Verdict v = verdict::judgeTurnedJob({c.operation}, corners(part), bar());
        ASSERT_EQ(v.operations.size(), 1u);
        const auto& found = c.intoPart ? v.operations[0].intoPart : v.operations[0].cannotCut;
        ASSERT_TRUE(found);
        EXPECT_EQ(found->piece, c.piece);
        EXPECT_NEAR(found->depth, c.depth, 0.05);
        EXPECT_EQ(found->line, c.line);
        if (!c.intoPart) {
            EXPECT_FALSE(v.operations[0].intoPart);
        }
    }
}

// Material left standing beyond a short flute right at the tool's side: a
// cell's centre on the rim of a flat end (its side running along the ray
// as the bar turns) only grazes it; 0.2 mm further in, the shank meets it.
TEST(TurnedVerdict, ATurnGrazingStandingMaterialWithItsSideMeetsNothing)
{
    struct Case
    {
        const char* name;
        double inside; // how far the standing edge lies inside the tool's rim
        bool met;
    } cases[] = {{"on the rim", 0.0, false}, {"0.2 inside it", 0.2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        verdict::RotaryGrids grids = barGrids();
        const verdict::RotaryLayout& g = grids.grid;
        // Down to radius 6 from X20 on: the cells from X19.9 down stand.
        const double edge = g.xAt(g.columnOf(20.0));
        const auto down = program(cutter(1, 2.0), turning(22.0, 34.0, 6.0, 1.0));
        ASSERT_TRUE(verdict::replayTurnedOperation(down, grids, verdict::kTolerance).replayed);
        for (int row = 0; row < g.rows; ++row) {
            ASSERT_NEAR(grids.material[g.index(g.columnOf(19.95), row)], kBarRadius, 1e-9);
            ASSERT_NEAR(grids.material[g.index(g.columnOf(20.05), row)], 6.0, 1e-9);
        }
        // A 2 mm flute turned at radius 6, its rim on the last standing
        // cell's centre or that much beyond it.
        const double station = edge - g.cell + 2.0 - c.inside;
        const auto grazing =
            program(cutter(1, 2.0, 2.0), {{station, 6.0, 0.0}, {station, 6.0, 360.0}});
        const verdict::OperationFaults faults =
            verdict::replayTurnedOperation(grazing, grids, verdict::kTolerance);
        EXPECT_FALSE(faults.intoPart);
        EXPECT_EQ(bool(faults.cannotCut), c.met);
        if (c.met && faults.cannotCut) {
            EXPECT_EQ(faults.cannotCut->piece, Piece::Shank);
            EXPECT_NEAR(faults.cannotCut->depth, 2.0, 0.05);
        }
    }
}

// Turned down to the part over its whole length, the job names nothing; a
// stretch left out is named where it is, as high as it stands; a groove
// narrower than the cutter is never asked of it, a wider one is until cut.
TEST(TurnedVerdict, WhatStandsWhereACutterReachesIsNamed)
{
    // The stations from skipFrom to skipTo turned above the bar.
    const auto turnedDown = [](double skipFrom, double skipTo) {
        std::vector<At> points = turning(3.0, 37.0, 6.0, 1.0);
        for (At& p : points)
            if (p.x >= skipFrom && p.x <= skipTo)
                p.z = kBarRadius + 1.0;
        return program(cutter(1, 2.0), points);
    };
    {
        const verdict::Verdict v =
            verdict::judgeTurnedJob({turnedDown(99.0, 99.0)}, corners(shaft()), bar());
        ASSERT_TRUE(v.standingJudged);
        EXPECT_FALSE(v.operations[0].intoPart);
        EXPECT_FALSE(v.operations[0].cannotCut);
        EXPECT_TRUE(v.regions.empty()) << told(v);
    }
    {
        const verdict::Verdict v =
            verdict::judgeTurnedJob({turnedDown(14.5, 20.5)}, corners(shaft()), bar());
        ASSERT_EQ(v.regions.size(), 1u) << told(v);
        const verdict::Region& r = v.regions.front();
        EXPECT_TRUE(r.aroundAxis);
        EXPECT_NEAR(r.height, 4.0, 0.1);
        EXPECT_GT(r.at.x, 15.0);
        EXPECT_LT(r.at.x, 20.0);
        EXPECT_NEAR(r.high.y - r.low.y, 360.0, 2.0);
        EXPECT_EQ(r.reason, verdict::Reason::NotCut);
        EXPECT_NEAR(r.cutterDiameter, 4.0, 1e-9);
    }
    {
        const verdict::Verdict v =
            verdict::judgeTurnedJob({turnedDown(99.0, 99.0)}, corners(shaft(1.0)), bar());
        EXPECT_TRUE(v.regions.empty()) << told(v);
    }
    {
        const verdict::Verdict v =
            verdict::judgeTurnedJob({turnedDown(99.0, 99.0)}, corners(shaft(6.0)), bar());
        ASSERT_EQ(v.regions.size(), 1u) << told(v);
        EXPECT_NEAR(v.regions.front().height, 2.0, 0.15);
        EXPECT_GT(v.regions.front().at.x, 12.0);
        EXPECT_LT(v.regions.front().at.x, 18.0);
        std::vector<Operation> job{turnedDown(99.0, 99.0)};
        job.push_back(program(cutter(1, 2.0), turning(14.0, 16.0, 4.0, 1.0)));
        const verdict::Verdict cut = verdict::judgeTurnedJob(job, corners(shaft(6.0)), bar());
        EXPECT_TRUE(cut.regions.empty()) << told(cut);
        EXPECT_FALSE(cut.operations[1].intoPart);
    }
}

// A stretch the finishing ball skips, 4 mm below the bar and deeper than
// its 3 mm flute: beyond the flute only where the bar still stands over
// it; once a roughing cleared the bar down to its allowance, the ball
// could have gone there.
TEST(TurnedVerdict, BeyondTheFluteIsWhatTheJobLeavesAboveTheReach)
{
    struct Case
    {
        const char* name;
        bool roughed;
        verdict::Reason reason;
    } cases[] = {{"the bar roughed first", true, verdict::Reason::NotCut},
                 {"the bar standing", false, verdict::Reason::BeyondFlute}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Operation> job;
        if (c.roughed) {
            job.push_back(program(cutter(1, 2.0), turning(3.0, 37.0, 6.4, 1.0)));
            job.back().allowance = 0.4;
        }
        std::vector<At> fine = turning(3.0, 37.0, 6.0, 0.5);
        for (At& p : fine)
            if (p.x >= 14.5 && p.x <= 20.5)
                p.z = kBarRadius + 1.0;
        job.push_back(program(cutter(0, 2.0, 3.0), fine));
        const verdict::Verdict v = verdict::judgeTurnedJob(job, corners(shaft()), bar());
        ASSERT_TRUE(v.standingJudged);
        bool named = false;
        for (const verdict::Region& r : v.regions) {
            if (r.at.x < 15.0 || r.at.x > 20.0)
                continue;
            named = true;
            EXPECT_EQ(r.operation, job.size() - 1) << told(v);
            EXPECT_EQ(r.reason, c.reason) << told(v);
        }
        EXPECT_TRUE(named) << told(v);
    }
}

// A 6 mm groove roughed by a flat end leaving 0.4 mm on its floor, then
// finished by a ball of the same size: what stands is the ball's to cut.
// Where the ball comes down to the floor and does not go, the groove is
// named on its card as not cut; once it finishes the floor, the groove's
// corners, which it does not reach, are named there as fitting none of
// the job's finer cutters, with the size that would.
TEST(TurnedVerdict, WhatTheRoughingLeavesForAFinerCutterIsNamedOnItsCard)
{
    // The second turning after the first, by way of above the bar.
    const auto then = [](std::vector<At>& points, const std::vector<At>& more) {
        points.push_back({points.back().x, kBarRadius + 2.0, points.back().a});
        points.push_back({more.front().x, kBarRadius + 2.0, more.front().a});
        points.insert(points.end(), more.begin(), more.end());
    };
    const auto job = [&then](bool finishTheFloor) {
        std::vector<At> rough = turning(3.0, 37.0, 6.4, 1.0);
        then(rough, turning(14.1, 15.9, 4.4, 0.3));
        Operation roughing = program(cutter(1, 2.0), rough);
        roughing.allowance = 0.4;
        std::vector<At> fine = turning(3.0, 37.0, 6.0, 0.5);
        if (finishTheFloor)
            then(fine, turning(14.0, 16.0, 4.0, 0.2));
        Operation finishing = program(cutter(0, 2.0), fine);
        finishing.allowance = 0.0;
        return std::vector<Operation>{roughing, finishing};
    };
    struct Case
    {
        bool finishTheFloor;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finishTheFloor ? "the floor finished" : "the floor left");
        const verdict::Verdict v =
            verdict::judgeTurnedJob(job(c.finishTheFloor), corners(shaft(6.0)), bar());
        ASSERT_TRUE(v.standingJudged);
        EXPECT_FALSE(v.operations[0].intoPart);
        EXPECT_FALSE(v.operations[1].intoPart);
        ASSERT_FALSE(v.regions.empty()) << told(v);
        bool floorNamed = false;
        for (const verdict::Region& r : v.regions) {
            EXPECT_EQ(r.operation, 1u) << told(v);
            EXPECT_GT(r.at.x, 12.0);
            EXPECT_LT(r.at.x, 18.0);
            EXPECT_LT(r.height, 0.4 + 0.15);
            const bool overTheFloor = r.at.x > 14.0 && r.at.x < 16.0;
            if (r.reason == verdict::Reason::NotCut) {
                floorNamed = true;
                continue;
            }
            // In the corners the ball does not reach.
            EXPECT_EQ(r.reason, verdict::Reason::NoCutterFits) << told(v);
            EXPECT_FALSE(overTheFloor) << told(v);
            EXPECT_GT(r.neededDiameter, 0.0);
            EXPECT_LT(r.neededDiameter, 4.0);
            EXPECT_NEAR(r.leftAllowance, 0.4, 1e-9);
            EXPECT_NEAR(r.cutterDiameter, 4.0, 1e-9);
        }
        EXPECT_EQ(floorNamed, !c.finishTheFloor) << told(v);
    }
}

// The test's own reckoning of a ball over a part of revolution, in the
// plane of one ray: the profile sampled a micrometre apart and at each of
// its corners and steps (both sides), the ball's centre at a station as
// low as it stays clear of those, and the lowest its edge comes over a ray
// from any station (every 2 micrometres, then closed in on the best).
class ProfileBall
{
public:
    ProfileBall(const turned::TurnedPart& part, double from, double to)
    {
        std::vector<double> xs;
        for (double x = from; x <= to; x += kSample)
            xs.push_back(x);
        for (const glm::dvec2& p : part.profile)
            xs.push_back(p.x);
        for (const turned::Groove& g : part.grooves)
            xs.insert(xs.end(), {g.x0, g.x1});
        std::sort(xs.begin(), xs.end());
        for (const double x : xs)
            // Both sides of a step: the higher holds the ball.
            samples_.emplace_back(x, std::max(part.profileRadius(x, -1), part.profileRadius(x, 1)));
    }

    // The lowest the centre of a ball of `radius` stands over station s.
    double centre(double s, double radius) const
    {
        double c = -1e9;
        const auto first =
            std::lower_bound(samples_.begin(), samples_.end(), glm::dvec2(s - radius, -1e9),
                             [](const glm::dvec2& a, const glm::dvec2& b) { return a.x < b.x; });
        for (auto p = first; p != samples_.end() && p->x <= s + radius; ++p) {
            const double d = p->x - s;
            c = std::max(c, p->y + std::sqrt(std::max(0.0, radius * radius - d * d)));
        }
        return c;
    }

    // The nearest the axis the ball's edge comes over the ray at x.
    double reach(double x, double radius) const
    {
        const auto edge = [&](double s) {
            return centre(s, radius) -
                   std::sqrt(std::max(0.0, radius * radius - (x - s) * (x - s)));
        };
        double best = x, lowest = edge(x);
        for (double s = x - radius; s <= x + radius; s += 2.0 * kSample)
            if (const double e = edge(s); e < lowest) {
                lowest = e;
                best = s;
            }
        double a = std::max(x - radius, best - 2.0 * kSample);
        double b = std::min(x + radius, best + 2.0 * kSample);
        for (int k = 0; k < 30; ++k) {
            const double m1 = a + (b - a) / 3.0, m2 = b - (b - a) / 3.0;
            (edge(m1) < edge(m2) ? b : a) = edge(m1) < edge(m2) ? m2 : m1;
        }
        return std::min(lowest, edge(0.5 * (a + b)));
    }

    // The largest ball up to `most` that comes within `tolerance` of the
    // surface `surface` over the ray at x.
    double largest(double x, double surface, double tolerance, double most) const
    {
        double low = 0.0, high = most;
        for (int k = 0; k < 24; ++k) {
            const double middle = 0.5 * (low + high);
            (reach(x, middle) <= surface + tolerance ? low : high) = middle;
        }
        return low;
    }

private:
    static constexpr double kSample = 0.001;
    std::vector<glm::dvec2> samples_; // (x, radius), x rising
};

// A finishing pass with a ball of `radius` as the part's own drop gives
// it: a whole turn at stations `step` apart (on the bar's frame), rising
// before it moves along to the next.
Operation finishing(const turned::TurnedPart& part, double radius, double step)
{
    const ProfileBall ball(part, -radius, part.length() + radius);
    std::vector<At> points;
    double a = 0.0;
    double previous = 0.0;
    for (double s = 0.0; s <= part.length() + 1e-9; s += step) {
        const double tip = ball.centre(s, radius) - radius;
        if (!points.empty())
            points.push_back({points.back().x, std::max(previous, tip), a});
        points.push_back({s + part.shift, std::max(previous, tip), a});
        points.push_back({s + part.shift, tip, a});
        a += 360.0;
        points.push_back({s + part.shift, tip, a});
        previous = tip;
    }
    Operation out = program(cutter(0, radius), points);
    out.allowance = 0.0;
    return out;
}

// A corner the finishing ball is too big for, roughed by a smaller ball
// that leaves 0.4 mm (its one move in the air: it only has to be one of
// the job's cutters): the size named is the largest ball that reaches the
// region's worst ray within the tolerance, by the test's own reckoning on
// the profile, never more, and no more than a tenth less.
TEST(TurnedVerdict, ACornerNoChosenCutterFitsNamesTheLargestBallThatReachesIt)
{
    struct Case
    {
        const char* name;
        turned::TurnedPart part;
        double ball; // the finishing ball's radius
    };
    const auto profile = [](std::vector<glm::dvec2> points) {
        turned::TurnedPart part;
        part.profile = std::move(points);
        part.shift = 5.0;
        return part;
    };
    // A shoulder from radius 6 up to 9 at X12, the corner rounded by rf
    // (its wall a hair off upright, so that the mesh holds it as drawn).
    const auto filleted = [&profile](double rf) {
        std::vector<glm::dvec2> points{{0.0, 6.0}};
        for (int k = 0; k <= 12; ++k) {
            const double t = k * M_PI / 24.0;
            points.emplace_back(12.0 - rf + rf * std::sin(t), 6.0 + rf - rf * std::cos(t));
        }
        points.emplace_back(12.02, 9.0);
        points.emplace_back(30.0, 9.0);
        return profile(points);
    };
    const auto grooved = [&profile](double x0, double width, double depth) {
        turned::TurnedPart part = profile({{0.0, 8.0}, {30.0, 8.0}});
        part.grooves = {{x0, x0 + width, depth}};
        return part;
    };
    const std::vector<Case> cases = {
        {"a groove 5 wide and 3 deep, a 3.2 ball", grooved(10.0, 5.0, 3.0), 1.6},
        {"a groove 4 wide and 2 deep, a 2.4 ball", grooved(12.0, 4.0, 2.0), 1.2},
        {"a fillet of 0.6 at a shoulder, a 3.2 ball", filleted(0.6), 1.6},
        {"a V notch of 90 degrees, 2 deep, a 3.2 ball",
         profile({{0.0, 8.0}, {14.0, 8.0}, {16.0, 6.0}, {18.0, 8.0}, {30.0, 8.0}}), 1.6},
        {"a V notch of 60 degrees, 3 deep, a 3.2 ball",
         profile({{0.0, 8.0},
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

} // namespace turned_cases

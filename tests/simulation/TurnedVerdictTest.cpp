// The one verdict on a bar, on analytic jobs: a round bar, parts of
// revolution and programs written move by move (X along the axis, Z the
// tip's distance from it, A the turn), so that the radius each move leaves,
// how deep it goes into the part and what is left standing are known
// without the replay.
#include "simulation/TurnedVerdict.h"
#include "simulation/CutterProfile.h"
#include "simulation/RotaryReplay.h"
#include "tests/simulation/TurnedJobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using verdict::Piece;

namespace turned_cases {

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

} // namespace turned_cases

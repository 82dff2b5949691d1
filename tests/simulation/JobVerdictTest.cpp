// The one verdict on analytic jobs: a block part in a block of stock,
// programs written move by move, so that what each leaves standing, how
// deep each goes into the part and what part of the tool meets material
// is known without the replay.
#include "simulation/JobVerdict.h"
#include "simulation/CutterProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using tridexel::MillingTool;
using tridexel::ParsedProgram;
using verdict::judgeJob;
using verdict::Operation;
using verdict::Piece;
using verdict::Reason;

namespace verdict_cases {

std::vector<glm::dvec3> boxCorners(const glm::dvec3& low, const glm::dvec3& high)
{
    const glm::dvec3 c[8] = {{low.x, low.y, low.z},    {high.x, low.y, low.z},
                             {high.x, high.y, low.z},  {low.x, high.y, low.z},
                             {low.x, low.y, high.z},   {high.x, low.y, high.z},
                             {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto& f : faces)
        for (int v : f)
            out.push_back(c[v]);
    return out;
}

MillingTool flat(double radius, double flute = 20.0)
{
    MillingTool tool;
    tool.kind = 1;
    tool.radius = radius;
    tool.tipRadius = radius;
    tool.fluteLength = flute;
    tool.shoulderLength = flute;
    return tool;
}

MillingTool vBit(double radius, double halfAngle)
{
    MillingTool tool;
    tool.kind = 3;
    tool.radius = radius;
    tool.tipRadius = 0.0;
    tool.halfAngle = halfAngle;
    tool.fluteLength = 15.0;
    tool.shoulderLength = 15.0;
    return tool;
}

// The stock is 40 x 40 x 10 with its top at Z0.
constexpr double kSide = 40.0;

// A program over the stock through the points from 5 mm above the first,
// line k + 1 for the move to the k-th point; cuts, or rapids when asked.
Operation operation(const MillingTool& tool, const std::vector<glm::dvec3>& points,
                    bool rapid = false)
{
    Operation out;
    ParsedProgram& program = out.program;
    program.stockMin = {0.0, 0.0, -10.0};
    program.stockMax = {kSide, kSide, 0.0};
    program.tools[1] = tool;
    program.activeTool = tool;
    glm::dvec3 at(points.front().x, points.front().y, 5.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        tridexel::ProgramMove move;
        move.rapid = rapid ? 1 : 0;
        move.startPosition = at;
        move.endPosition = points[i];
        move.toolNumber = 1;
        move.sourceLine = i + 1;
        program.moves.push_back(move);
        at = points[i];
    }
    return out;
}

// A zigzag at height z over [x0, x1] x [y0, y1], `step` apart in Y.
std::vector<glm::dvec3> zigzag(double x0, double x1, double y0, double y1, double z, double step)
{
    std::vector<glm::dvec3> points;
    bool forward = true;
    for (double y = y0; y <= y1 + 1e-9; y += step) {
        points.emplace_back(forward ? x0 : x1, y, z);
        points.emplace_back(forward ? x1 : x0, y, z);
        forward = !forward;
    }
    return points;
}

// A part 20 x 20 with its top at Z-4, its foot at the stock's bottom: the
// stock over it must come down to Z-4, and round it to Z-10.
const std::vector<glm::dvec3> kPart = boxCorners({10.0, 10.0, -10.0}, {30.0, 30.0, -4.0});

// Faces the whole stock to Z-4 in passes of 2 with a Flat 6, then goes
// round the part down to its foot in steps of 2.
std::vector<Operation> madePart(double roundDepth = -10.0)
{
    std::vector<Operation> job;
    std::vector<glm::dvec3> facing;
    for (double z = -2.0; z >= -4.0; z -= 2.0)
        for (const glm::dvec3& p : zigzag(-3.0, kSide + 3.0, -3.0, kSide + 3.0, z, 2.0))
            facing.push_back(p);
    job.push_back(operation(flat(3.0), facing));
    std::vector<glm::dvec3> round;
    for (double z = -6.0; z >= roundDepth - 1e-9; z -= 2.0)
        for (double ring = 3.0; ring <= 12.0; ring += 2.0) {
            const double a = 10.0 - ring, b = 30.0 + ring;
            round.insert(round.end(), {{a, a, z}, {b, a, z}, {b, b, z}, {a, b, z}, {a, a, z}});
        }
    job.push_back(operation(flat(3.0), round));
    return job;
}

TEST(JobVerdict, AProgramThatMakesThePartIsGreen)
{
    const verdict::Verdict verdict = judgeJob(madePart(), kPart);
    ASSERT_TRUE(verdict.replayed);
    EXPECT_TRUE(verdict.standingJudged);
    ASSERT_EQ(verdict.operations.size(), 2u);
    for (const verdict::OperationFaults& faults : verdict.operations) {
        EXPECT_TRUE(faults.replayed);
        EXPECT_FALSE(faults.intoPart);
        EXPECT_FALSE(faults.cannotCut) << faults.cannotCut->line;
    }
    EXPECT_TRUE(verdict.regions.empty())
        << verdict.regions.front().low.x << " " << verdict.regions.front().low.y;
}

TEST(JobVerdict, AGougeNamesItsLineAndDepth)
{
    std::vector<Operation> job = madePart();
    // A plunge 1.5 mm into the part's top at its middle, on line 3.
    job.push_back(
        operation(flat(2.0), {{20.0, 20.0, -3.0}, {20.0, 20.0, -5.5}, {20.0, 20.0, 5.0}}));
    const verdict::Verdict verdict = judgeJob(job, kPart);
    ASSERT_TRUE(verdict.operations[2].intoPart);
    EXPECT_EQ(verdict.operations[2].intoPart->line, 2u);
    EXPECT_NEAR(verdict.operations[2].intoPart->depth, 1.5, 0.03);
    EXPECT_FALSE(verdict.operations[0].intoPart);
}

TEST(JobVerdict, ALowerRoundLeavesAWebNamedOnItsCard)
{
    // Round the part only to Z-8: 2 mm stand over no part beside it.
    const verdict::Verdict verdict = judgeJob(madePart(-8.0), kPart);
    ASSERT_FALSE(verdict.regions.empty());
    const verdict::Region& web = verdict.regions.front();
    EXPECT_EQ(web.reason, Reason::Web);
    EXPECT_EQ(web.operation, 1u);
    EXPECT_NEAR(web.top, -8.0, 0.05);
    EXPECT_NEAR(web.height, 2.0, 0.05);
}

// The round's last depth rising over a stretch beside the part, every
// ring of it, leaves a bridge to the stock: a holding tab where the card
// sets tabs that thick, a web where it sets none or the bridge is thicker
// than its tabs. Only the innermost ring rising leaves a ledge along the
// part's foot with the ground beyond it cut through: it joins nothing.
TEST(JobVerdict, AHoldingTabIsToldFromAWeb)
{
    struct Case
    {
        const char* name;
        double rise;      // how far the last depth rises over the stretch
        double tabHeight; // what the card sets
        bool everyRing;   // false: the innermost ring alone
        Reason reason;
    };
    const Case cases[] = {
        {"tab as set", 1.0, 1.0, true, Reason::Tab},
        {"no tabs set", 1.0, 0.0, true, Reason::Web},
        {"thicker than its tabs", 2.0, 1.0, true, Reason::Web},
        {"a ledge, the ground beyond cut through", 1.0, 0.0, false, Reason::NotCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Operation> job = madePart();
        // Each ring's left side (x = 10 - ring, from y = 30 + ring down to
        // y = 10 - ring) goes over Y 14..26 at Z -10 + rise: longer than
        // the cutter is wide, so that a bridge stands between its ends.
        std::vector<glm::dvec3> round;
        for (const tridexel::ProgramMove& move : job[1].program.moves)
            round.push_back(move.endPosition);
        std::vector<glm::dvec3> withTab;
        for (std::size_t i = 0; i < round.size(); ++i) {
            const glm::dvec3 p = round[i];
            withTab.push_back(p);
            const bool leftSideDown =
                i + 1 < round.size() && p.z < -9.99 && p.x < 10.0 &&
                (c.everyRing || std::abs(p.x - 7.0) < 1e-9) && std::abs(p.x + p.y - 40.0) < 1e-9 &&
                std::abs(round[i + 1].x - p.x) < 1e-9 && std::abs(round[i + 1].y - p.x) < 1e-9;
            if (leftSideDown)
                withTab.insert(withTab.end(), {{p.x, 26.0, -10.0},
                                               {p.x, 26.0, -10.0 + c.rise},
                                               {p.x, 14.0, -10.0 + c.rise},
                                               {p.x, 14.0, -10.0}});
        }
        job[1] = operation(flat(3.0), withTab);
        job[1].tabHeight = c.tabHeight;
        const verdict::Verdict verdict = judgeJob(job, kPart);
        ASSERT_FALSE(verdict.regions.empty());
        for (const verdict::Region& region : verdict.regions) {
            EXPECT_EQ(region.reason, c.reason) << region.low.x << " " << region.low.y;
            EXPECT_EQ(region.operation, 1u);
            EXPECT_NEAR(region.thickness, c.rise, 0.05);
            EXPECT_GT(region.low.y, 14.0);
            EXPECT_LT(region.high.y, 26.0);
        }
    }
}

// A thread mill of Ø3.8 with a core, and its passes in a hole at (5, 5):
// defined below.
MillingTool threadMill(bool withCore = true);
Operation threadPasses(const MillingTool& mill);

TEST(JobVerdict, AnUncutCornerOfThePartsTopIsLeftStanding)
{
    std::vector<Operation> job = madePart();
    // The facing skips the part's top where x is past 23 and y past 22.
    std::vector<glm::dvec3> facing;
    for (double z = -2.0; z >= -4.0; z -= 2.0) {
        for (const glm::dvec3& p : zigzag(-3.0, 20.0, -3.0, kSide + 3.0, z, 2.0))
            facing.push_back(p);
        for (const glm::dvec3& p : zigzag(20.0, kSide + 3.0, -3.0, 20.0, z, 2.0))
            facing.push_back(p);
    }
    job[0] = operation(flat(3.0), facing);
    const verdict::Verdict verdict = judgeJob(job, kPart);
    ASSERT_EQ(verdict.regions.size(), 1u);
    const verdict::Region& left = verdict.regions.front();
    EXPECT_EQ(left.reason, Reason::NotCut);
    // Named on the facing that skipped it, not on the rounds below that
    // share its cutter and never came up there.
    EXPECT_EQ(left.operation, 0u);
    EXPECT_NEAR(left.height, 4.0, 0.05);
    EXPECT_NEAR(left.cutterDiameter, 6.0, 1e-9);
    // The facing's rows end 3 mm short of 20 + 3, less their scallops.
    EXPECT_GT(left.low.x, 22.5);
    EXPECT_GT(left.low.y, 21.5);
    EXPECT_NEAR(left.high.x, 30.0, 0.15);
    EXPECT_NEAR(left.high.y, 30.0, 0.15);

    // A thread milled first (a hole of its own, judged for its core apart)
    // changes nothing of that: a thread mill clears no ground, so the corner
    // is never named on the thread's card, though its mill reaches as low.
    std::vector<Operation> threadFirst = {threadPasses(threadMill())};
    threadFirst.insert(threadFirst.end(), job.begin(), job.end());
    const verdict::Verdict withThread = judgeJob(threadFirst, kPart);
    ASSERT_EQ(withThread.regions.size(), 1u);
    EXPECT_EQ(withThread.regions.front().operation, left.operation + 1);
    EXPECT_NEAR(withThread.regions.front().cutterDiameter, left.cutterDiameter, 1e-9);
}

struct CannotCutCase
{
    const char* name;
    MillingTool tool;
    std::vector<glm::dvec3> points;
    bool rapid;
    Piece piece;
    double depth;
};

TEST(JobVerdict, WhatTheToolCannotCutIsNamed)
{
    const std::vector<CannotCutCase> cases = {
        // A V-bit of Ø6 at 45 degrees: its cone is 3 high; plunged 5 into
        // the stock, its body meets 2 mm of material.
        {"V-bit plunged past its cone",
         vBit(3.0, 45.0),
         {{5.0, 5.0, 1.0}, {5.0, 5.0, -5.0}},
         false,
         Piece::ConeBody,
         2.0},
        // A Flat 6 with a 4 mm flute, straight down 6 mm: its shank meets 2.
        {"flute shorter than the cut",
         flat(3.0, 4.0),
         {{5.0, 5.0, 1.0}, {5.0, 5.0, -6.0}},
         false,
         Piece::Shank,
         2.0},
        // A rapid 3 mm into the stock.
        {"rapid into the stock", flat(3.0), {{5.0, 5.0, -3.0}}, true, Piece::Rapid, 3.0},
        // The same two, not quite straight down: each 0.02 mm piece of the
        // move meets what the piece above it left, yet the tool went in.
        {"steep rapid into the stock", flat(3.0), {{5.05, 5.0, -3.0}}, true, Piece::Rapid, 3.0},
        {"steep plunge past the flute",
         flat(3.0, 4.0),
         {{5.0, 5.0, 1.0}, {5.05, 5.0, -6.0}},
         false,
         Piece::Shank,
         2.0},
    };
    for (const CannotCutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const verdict::Verdict verdict = judgeJob({operation(c.tool, c.points, c.rapid)}, kPart);
        ASSERT_TRUE(verdict.operations[0].cannotCut);
        EXPECT_EQ(verdict.operations[0].cannotCut->piece, c.piece);
        EXPECT_NEAR(verdict.operations[0].cannotCut->depth, c.depth, 0.03);
    }
}

// An L of a base (its top at Z-6) and an upright (x below 14, up to the
// stock's top): a chamfer's V-bit run along the concave corner between the
// base's top and the upright's face. Its cone cuts the corner on purpose;
// its body above the cone goes into the upright, which no cutting edge
// cuts: red, though a chamfer is judged for nothing else.
TEST(JobVerdict, AChamferAlongAConcaveCornerMeetsTheUprightWithItsBody)
{
    std::vector<glm::dvec3> part = boxCorners({10.0, 10.0, -10.0}, {30.0, 30.0, -6.0});
    for (const glm::dvec3& p : boxCorners({10.0, 10.0, -10.0}, {14.0, 30.0, 0.0}))
        part.push_back(p);
    std::vector<glm::dvec3> clearing;
    for (double z = -2.0; z >= -6.0; z -= 2.0)
        for (const glm::dvec3& p : zigzag(17.0, kSide + 3.0, -3.0, kSide + 3.0, z, 2.0))
            clearing.push_back(p);
    Operation chamfer = operation(vBit(3.0, 45.0), {{14.0, -5.0, -7.0}, {14.0, kSide + 5.0, -7.0}});
    chamfer.shapesPart = true;
    const verdict::Verdict verdict = judgeJob({operation(flat(3.0), clearing), chamfer}, part);
    EXPECT_FALSE(verdict.operations[0].cannotCut);
    EXPECT_FALSE(verdict.operations[0].intoPart);
    ASSERT_TRUE(verdict.operations[1].cannotCut);
    EXPECT_EQ(verdict.operations[1].cannotCut->piece, Piece::ConeBody);
    EXPECT_EQ(verdict.operations[1].cannotCut->line, 2u);
    // The body's bottom at Z-4 under the upright's top at Z0.
    EXPECT_NEAR(verdict.operations[1].cannotCut->depth, 4.0, 0.03);
    EXPECT_FALSE(verdict.operations[1].intoPart);
    // A job of the chamfer alone machines no part: what stands is not
    // judged, only what the tool meets.
    const verdict::Verdict alone = judgeJob({chamfer}, part);
    EXPECT_FALSE(alone.standingJudged);
    EXPECT_TRUE(alone.regions.empty());
    EXPECT_TRUE(alone.operations[0].cannotCut);
}

// An M5 thread mill of Ø3.8: its teeth reach in to the profile's minor
// diameter, 3.8 - 1.0825 x 0.8; inside them its core cuts nothing.
MillingTool threadMill(bool withCore)
{
    MillingTool tool = flat(1.9, 12.0);
    tool.coreRadius = withCore ? (3.8 - 1.0825 * 0.8) / 2.0 : 0.0;
    return tool;
}

// The thread's passes in a hole at (5, 5): a plunge at its centre to Z-8
// (line 1), out to the thread's radius less the mill's, turns of 0.8 up to
// Z-2, back to the centre and up.
Operation threadPasses(const MillingTool& mill)
{
    const glm::dvec2 centre(5.0, 5.0);
    const double offset = 2.5 - mill.radius;
    std::vector<glm::dvec3> points = {{centre.x, centre.y, -8.0}};
    for (double turn = 0.0; turn <= 7.5 + 1e-9; turn += 1.0 / 36.0) {
        const double a = 2.0 * 3.14159265358979323846 * turn;
        points.emplace_back(centre.x + offset * std::cos(a), centre.y + offset * std::sin(a),
                            -8.0 + 0.8 * turn);
    }
    points.emplace_back(centre.x, centre.y, -2.0);
    points.emplace_back(centre.x, centre.y, 5.0);
    Operation thread = operation(mill, points);
    thread.shapesPart = true;
    return thread;
}

// A Ø4.2 pilot hole at (5, 5), drilled to `depth` below the stock's top.
Operation pilot(double depth)
{
    Operation drill = operation(flat(2.1), {{5.0, 5.0, -depth}, {5.0, 5.0, 5.0}});
    drill.shapesPart = true;
    return drill;
}

TEST(JobVerdict, AThreadMillsCoreMeetsWhatNoDrillCleared)
{
    struct Case
    {
        const char* name;
        double drilled; // 0: no drill before the thread
        bool withCore;
        double coreMeets; // 0: nothing
        bool shortTeeth = false;
    };
    const Case cases[] = {
        {"no drill: the core plunges 8 into the stock", 0.0, true, 8.0},
        {"a drill 5 deep of the thread's 8", 5.0, true, 3.0},
        {"a drill as deep as the thread", 8.0, true, 0.0},
        {"a drill deeper than the thread", 9.0, true, 0.0},
        // A mill whose record names no core is judged as a flat end.
        {"no drill, a mill without its minor diameter", 0.0, false, 0.0},
        // Teeth 1.6 long on a neck out to 13.4, the thread 8 deep in a full
        // drill: the neck goes down the drilled hole untouched.
        {"short teeth on a neck, a full drill", 8.0, true, 0.0, true},
        {"short teeth on a neck, no drill", 0.0, true, 8.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Operation> job;
        if (c.drilled > 0.0)
            job.push_back(pilot(c.drilled));
        MillingTool mill = threadMill(c.withCore);
        if (c.shortTeeth) {
            mill.fluteLength = 1.6;
            mill.neckTop = 13.4;
        }
        job.push_back(threadPasses(mill));
        const verdict::Verdict verdict = judgeJob(job, kPart);
        const verdict::OperationFaults& thread = verdict.operations.back();
        ASSERT_TRUE(thread.replayed);
        EXPECT_FALSE(thread.intoPart);
        if (c.drilled > 0.0) {
            EXPECT_FALSE(verdict.operations.front().cannotCut);
        }
        if (c.coreMeets == 0.0) {
            EXPECT_FALSE(thread.cannotCut) << thread.cannotCut->depth;
            continue;
        }
        ASSERT_TRUE(thread.cannotCut);
        EXPECT_EQ(thread.cannotCut->piece, Piece::Core);
        EXPECT_EQ(thread.cannotCut->line, 1u);
        EXPECT_NEAR(thread.cannotCut->depth, c.coreMeets, 0.03);
    }
}

TEST(JobVerdict, CutterProfileOfAThreadMill)
{
    const verdict::CutterProfile mill(threadMill());
    const double core = mill.coreRadius();
    EXPECT_NEAR(core, 1.467, 1e-9);
    EXPECT_TRUE(std::isinf(mill.cutBottom(core - 0.01)));
    EXPECT_NEAR(mill.bodyBottom(core - 0.01), 0.0, 1e-12);
    EXPECT_NEAR(mill.cutBottom(core + 0.01), 0.0, 1e-12);
    EXPECT_NEAR(mill.bodyBottom(core + 0.01), 12.0, 1e-12);
    EXPECT_NEAR(mill.cuttingRadius(), 1.9, 1e-12);
    EXPECT_EQ(verdict::CutterProfile(threadMill(false)).coreRadius(), 0.0);
    // Teeth 1.6 long on a neck out to 13.4: past the teeth the ring is free
    // up to the neck's top, as the reach rule lets the mill go that deep.
    MillingTool shortTeeth = threadMill();
    shortTeeth.fluteLength = 1.6;
    shortTeeth.neckTop = 13.4;
    const verdict::CutterProfile necked(shortTeeth);
    EXPECT_NEAR(necked.bodyBottom(core + 0.01), 13.4, 1e-12);
    EXPECT_NEAR(necked.bodyBottom(core - 0.01), 0.0, 1e-12);
}

TEST(JobVerdict, ACellTiedToTheAllowance)
{
    // Twice the allowance and the tolerance, at most a quarter of the
    // finest radius.
    EXPECT_NEAR(verdict::replayCell(0.0, 3.0, 100.0, 100.0), 0.2, 1e-12);
    EXPECT_NEAR(verdict::replayCell(0.3, 3.0, 100.0, 100.0), 0.75, 1e-12);
    EXPECT_NEAR(verdict::replayCell(0.3, 1.0, 100.0, 100.0), 0.25, 1e-12);
    // Grown only to keep the grid within its bound.
    const double big = verdict::replayCell(0.0, 3.0, 2000.0, 2000.0);
    EXPECT_LE((2000.0 / big) * (2000.0 / big), double(verdict::kMaxCells) * 1.0001);
}

TEST(JobVerdict, CutterProfileOfAVBit)
{
    const verdict::CutterProfile v(vBit(3.0, 45.0));
    EXPECT_NEAR(v.cuttingTop(), 3.0, 1e-12);
    EXPECT_NEAR(v.cutBottom(1.0), 1.0, 1e-12);
    EXPECT_NEAR(v.bodyBottom(1.0), 3.0, 1e-12);
    EXPECT_TRUE(std::isinf(v.cutBottom(3.5)));
}

} // namespace verdict_cases

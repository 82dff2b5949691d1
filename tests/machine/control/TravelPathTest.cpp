// What reaches the machine, held to its travel by the path it takes: a
// typed line read through the program's one G-code interpreter (each move
// by its path, or refused when it cannot be read as written), and a job's
// own moves under the work origin it runs with.
#include "machine/control/JobTravelCheck.h"
#include "machine/control/MdiTravelCheck.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/MotionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using manager_test::MotionRig;

// A table of 400 by 300 with machine zero at its back right corner, the
// spindle's highest point at Z 0 and 100 mm of Z below it.
const AxisLimits kRange[3] = {{-400, 0}, {-300, 0}, {-100, 0}};

AxisLimits rangeOf(char axis)
{
    switch (axis) {
    case 'X':
        return kRange[0];
    case 'Y':
        return kRange[1];
    case 'Z':
        return kRange[2];
    default:
        return {-3600000, 3600000};
    }
}

std::string number(double v)
{
    return command_number::fixedDecimals(v, 4);
}

// The value as the program writes it, read whatever the locale.
double written(double v)
{
    const std::string text = number(v);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void reportAt(const AxisPosition& machine, const AxisPosition& work)
{
    const auto list = [](const AxisPosition& p) {
        return number(p.x) + "," + number(p.y) + "," + number(p.z) + "," + number(p.a);
    };
    CNCStateManager::getInstance().reset();
    CNCStateManager::getInstance().parseStatusReport("<Idle|MPos:" + list(machine) +
                                                     "|WPos:" + list(work) + ">");
}

class TravelPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<MotionRig>(true);
        rig->safety->setAxisLimit(QStringLiteral("X"), kRange[0].min, kRange[0].max);
        rig->safety->setAxisLimit(QStringLiteral("Y"), kRange[1].min, kRange[1].max);
        rig->safety->setAxisLimit(QStringLiteral("Z"), kRange[2].min, kRange[2].max);
        // The machine stands at (-100, -100, -10), its work zero at
        // (-200, -150, -50): it stands at work (100, 50, 40).
        reportAt({-100, -100, -10, 0}, {100, 50, 40, 0});
    }
    void TearDown() override { CNCStateManager::getInstance().reset(); }

    std::unique_ptr<MotionRig> rig;
};

using EveryMoveChecked = TravelPathTest;
using JobInsideTravel = TravelPathTest;

} // namespace

// Each typed line, on its own from the standing above: "" when it may go
// out, else the start of its refusal. A line that leaves the travel names
// the axis, the range, how far past it and where it would reach.
TEST_F(EveryMoveChecked, EachTypedLineByItsPathOrRefusedAsUnreadable)
{
    const std::string leavesX =
        "Move refused: X would leave its travel range (-400.000 to 0.000 mm)";
    const std::string unread = "Line refused, not sent: ";
    struct Case
    {
        const char* line;
        std::string refusal;
    };
    const Case cases[] = {
        {"G0 X100", ""},
        {"G0 X250", leavesX + " by 50.000 mm, reaching 50.000 mm"},
        // Blanks between the digits join them, as interpreters read it.
        {"G0 X 2 5 0", leavesX + " by 50.000 mm, reaching 50.000 mm"},
        {"G0 X 1 0 0", ""},
        // Inches: 10 in is 254 mm, not 10 mm.
        {"G20 G0 X10", leavesX + " by 54.000 mm, reaching 54.000 mm"},
        {"G20 G0 X3", ""},
        // Block delete: checked as the line the machine runs with the switch off.
        {"/G0 X250", leavesX + " by 50.000 mm"},
        {"/ G0 X100", ""},
        // Read as written or not at all.
        {"G0 X100 %", unread + "column 9: the character '%' belongs to no word"},
        {"G0 X100 (stop here", unread + "column 9: the comment is not closed"},
        {"G0 X100 (fine) Y10", ""},
        {"G0 X100 X250", unread + "column 9: a second X word on the line"},
        {"G0 X1,5", unread + "column 6: the character ',' belongs to no word"},
        {"G0 X", unread},
        {"#1=250", unread + "the parameter or expression '#' is not followed"},
        {"G41 D1 X10", unread + "unsupported code G41"},
        // An arc by the box it sweeps: a full circle of radius 150 around
        // work (250, 50) reaches work X 400, machine 200, though both its
        // ends lie at work X 100.
        {"G2 X100 Y50 I150 J0", leavesX + " by 200.000 mm, reaching 200.000 mm"},
        {"G3 X100 Y50 I-50 J0", ""},
        {"G2 X200 Y50 R50", ""},
        {"G17 G3 X100 Y-250 I0 J-150",
         "Move refused: Y would leave its travel range (-300.000 to 0.000 mm) by 100.000 mm, "
         "reaching -400.000 mm"},
        // An arc in the XZ plane reaches up past Z's top.
        {"G18 G2 X100 Z40 I0 K20",
         "Move refused: Z would leave its travel range (-100.000 to 0.000 mm) by 30.000 mm, "
         "reaching 30.000 mm"},
        // G28 and G30 by both legs: the point passed, then machine zero.
        {"G28 X250", leavesX + " by 50.000 mm, reaching 50.000 mm"},
        {"G28 Z0", ""},
        {"G91 G28 Z0", ""},
        {"G28", ""},
        {"G30 X250", leavesX + " by 50.000 mm"},
        // A probe by its target.
        {"G38.2 Z-60 F100",
         "Move refused: Z would leave its travel range (-100.000 to 0.000 mm) by 10.000 mm, "
         "reaching -110.000 mm"},
        {"G38.3 Z-30 F100", ""},
        {"G38.2 X250 F100", leavesX + " by 50.000 mm"},
        // Machine coordinates, and relative steps from where it stands.
        {"G53 G0 X-450", leavesX + " by 50.000 mm, reaching -450.000 mm"},
        {"G53 G0 X-10", ""},
        {"G91 G0 X150", leavesX + " by 50.000 mm, reaching 50.000 mm"},
        {"G91 G0 X-150", ""},
        {"G0 Z60",
         "Move refused: Z would leave its travel range (-100.000 to 0.000 mm) by 10.000 mm, "
         "reaching 10.000 mm"},
        // A drilling cycle by its plunge.
        {"G81 X100 Y50 Z-60 R5 F100", "Move refused: Z would leave its travel range"},
        // Lines that set an offset or a mode move nothing.
        {"G10 L2 P0 X0 Y0", ""},
        {"G92 X0", ""},
        {"G21 G90", ""},
        {"M3 S10000", ""},
        {"G4 P1", ""},
        // The machine's own commands pass; the G-code they carry does not.
        {"$H", ""},
        {"version", ""},
        {"buffer M6T1", ""},
        {"buffer G0 X250", leavesX + " by 50.000 mm"},
        {"$J=G91 X150 F100", leavesX + " by 50.000 mm"},
    };
    for (const Case& c : cases) {
        MdiTravelCheck check;
        const std::string refusal = check.refusal(c.line, *rig->motion);
        if (c.refusal.empty())
            EXPECT_EQ(refusal, "") << c.line;
        else
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u)
                << c.line << "\n  refused: " << refusal << "\n  wanted:  " << c.refusal;
    }
}

// The modes a line sets hold for the lines after it, and a refused line
// sets none of them.
TEST_F(EveryMoveChecked, ModesCarryFromLineToLineButNotFromARefusedOne)
{
    MdiTravelCheck check;
    EXPECT_NE(check.refusal("G91 G0 X150", *rig->motion), "");
    EXPECT_FALSE(check.relativeMode()) << "the refused line's G91 holds nothing";
    EXPECT_EQ(check.refusal("G91", *rig->motion), "");
    EXPECT_TRUE(check.relativeMode());
    EXPECT_NE(check.refusal("X150", *rig->motion), "") << "a step of 150 from machine -100";
    EXPECT_EQ(check.refusal("X-150", *rig->motion), "");
    EXPECT_EQ(check.refusal("G90 G20", *rig->motion), "");
    EXPECT_TRUE(check.inchUnits());
    EXPECT_NE(check.refusal("G0 X10", *rig->motion), "") << "254 mm under G20";
    EXPECT_EQ(check.refusal("G21", *rig->motion), "");
    EXPECT_EQ(check.refusal("G0 X10", *rig->motion), "");
}

namespace {

// A generated program and, beside it, the machine-frame box its moves
// reach, worked out by the generator as it writes each move: arcs are
// whole and half circles whose extreme points it places itself.
struct GeneratedJob
{
    std::string text;
    double origin[4];
    double lowest[3];
    double highest[3];
};

GeneratedJob generateJob(std::mt19937& random)
{
    std::uniform_real_distribution<double> originX(-420, 20), originY(-320, 20), originZ(-110, 10),
        along(-30, 120), radius(1, 60), depth(-40, 10);
    std::uniform_int_distribution<int> kind(0, 5);
    const auto draw = [&](std::uniform_real_distribution<double>& d) { return written(d(random)); };
    GeneratedJob job;
    job.origin[0] = originX(random);
    job.origin[1] = originY(random);
    job.origin[2] = originZ(random);
    job.origin[3] = 0;
    double at[3] = {0, 0, 20}; // work coordinates
    for (int i = 0; i < 3; ++i) {
        job.lowest[i] = 1e300;
        job.highest[i] = -1e300;
    }
    const auto reach = [&](int axis, double work) {
        job.lowest[axis] = std::min(job.lowest[axis], work + job.origin[axis]);
        job.highest[axis] = std::max(job.highest[axis], work + job.origin[axis]);
    };
    const auto moveTo = [&](double x, double y, double z) {
        at[0] = x, at[1] = y, at[2] = z;
        reach(0, x), reach(1, y), reach(2, z);
    };
    job.text = "%\n; a generated job\nG90 G21 G17\n";
    job.text += "G0 X0 Y0 Z20\n";
    moveTo(0, 0, 20);
    const int lines = 4 + int(random() % 12);
    for (int line = 0; line < lines; ++line) {
        switch (kind(random)) {
        case 0: { // a rapid
            const double x = draw(along), y = draw(along);
            job.text += "G0 X" + number(x) + " Y" + number(y) + "\n";
            moveTo(x, y, at[2]);
            break;
        }
        case 1: { // a feed down
            const double z = draw(depth);
            job.text += "G1 Z" + number(z) + " F300\n";
            moveTo(at[0], at[1], z);
            break;
        }
        case 2: { // a full circle, clockwise, centre to its right
            const double r = draw(radius);
            job.text += "G2 I" + number(r) + " J0\n";
            reach(0, at[0] + 2 * r), reach(1, at[1] + r), reach(1, at[1] - r);
            break;
        }
        case 3: { // a half circle over the top, to the point 2r to the right
            const double r = draw(radius);
            job.text +=
                "G2 X" + number(at[0] + 2 * r) + " Y" + number(at[1]) + " R" + number(r) + "\n";
            reach(1, at[1] + r);
            moveTo(at[0] + 2 * r, at[1], at[2]);
            break;
        }
        case 4: { // a block of relative steps, back to absolute after
            const double dx = written(along(random) / 4), dy = written(along(random) / 4);
            job.text += "G91\nG1 X" + number(dx) + " Y" + number(dy) + "\nG90\n";
            moveTo(at[0] + dx, at[1] + dy, at[2]);
            break;
        }
        default: { // a move written in inches
            // Hundredths of an inch are whole micrometres: the
            // generator's positions stay exact in the program's text.
            const double inches = std::round(along(random) / 25.4 * 100) / 100;
            job.text += "G20\nG0 X" + number(inches) + "\nG21\n";
            moveTo(written(inches * 25.4), at[1], at[2]);
            break;
        }
        }
    }
    job.text += "G0 Z20\nM30\n%\nG0 X9999\n";
    reach(2, 20);
    return job;
}

} // namespace

// Over seeded families of programs and origins: the box a job reaches is
// what its moves reach, arcs included, and it is refused exactly when
// that box leaves an axis's range, naming the axis, the amount and the
// range.
TEST_F(JobInsideTravel, AJobIsRefusedExactlyWhenItsMovesLeaveTheTravel)
{
    int refused = 0, passed = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const GeneratedJob job = generateJob(random);
        const double standing[4] = {-1, -1, -1, 0};
        const JobTravel travel = readJobTravel(job.text, job.origin, standing);
        ASSERT_EQ(travel.reason, "") << "seed " << seed << "\n" << job.text;
        // A half circle by R puts its centre by a square root of nearly
        // nothing: a micrometre's hundredth is rounding, not a fault.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(travel.box.min[i], job.lowest[i], 1e-5) << "seed " << seed << " axis " << i;
            EXPECT_NEAR(travel.box.max[i], job.highest[i], 1e-5)
                << "seed " << seed << " axis " << i;
        }
        // The first axis past its range, and by how much, from the
        // generator's own box.
        std::string expected;
        for (int i = 0; i < 3 && expected.empty(); ++i) {
            for (const double value : {job.lowest[i], job.highest[i]}) {
                const double outside = value < kRange[i].min   ? kRange[i].min - value
                                       : value > kRange[i].max ? value - kRange[i].max
                                                               : 0.0;
                if (outside > 1e-6) {
                    expected = std::string("Job refused: ") + "XYZ"[i] +
                               " would leave its travel range (" +
                               command_number::fixedDecimals(kRange[i].min, 3) + " to " +
                               command_number::fixedDecimals(kRange[i].max, 3) + " mm) by " +
                               command_number::fixedDecimals(outside, 3) + " mm, reaching " +
                               command_number::fixedDecimals(value, 3) + " mm";
                    break;
                }
            }
        }
        EXPECT_EQ(jobTravelRefusal("Job", travel.box, rangeOf), expected) << "seed " << seed;
        (expected.empty() ? passed : refused) += 1;
    }
    // Both verdicts come up in the family, so neither side goes untried.
    EXPECT_GT(refused, 0);
    EXPECT_GT(passed, 0);
}

// A run that probes the work's top first knows its Z origin only then: Z
// is held to how far the job spans; a rotary job to X and Y alone. What
// cannot be read stops the check with the line and its reason.
TEST_F(JobInsideTravel, ProbedZRotaryJobsAndUnreadablePrograms)
{
    const double origin[4] = {-200, -150, 0, 0};
    const double standing[4] = {-200, -150, 0, 0};
    const JobTravel travel = readJobTravel("G0 Z5\nG1 X10 Y10 Z-20 F100\n", origin, standing);
    ASSERT_EQ(travel.reason, "");
    EXPECT_EQ(jobTravelRefusal("Job", travel.box, rangeOf),
              "Job refused: Z would leave its travel range (-100.000 to 0.000 mm) by 5.000 mm, "
              "reaching 5.000 mm");
    JobTravelRules probed;
    probed.zFromProbe = true;
    EXPECT_EQ(jobTravelRefusal("Job", travel.box, rangeOf, probed), "");
    const JobTravel deep = readJobTravel("G0 Z5\nG1 Z-120 F100\n", origin, standing);
    EXPECT_EQ(jobTravelRefusal("Job", deep.box, rangeOf, probed),
              "Job refused: Z spans 125.000 mm, more than its travel range (-100.000 to 0.000 "
              "mm) holds, by 25.000 mm");
    JobTravelRules rotary;
    rotary.rotary = true;
    EXPECT_EQ(jobTravelRefusal("Job", deep.box, rangeOf, rotary), "");

    const JobTravel unread = readJobTravel("G0 X10\nG1 X[#1+2]\n", origin, standing);
    EXPECT_EQ(unread.reason, "line 2: the parameter or expression '[' is not followed");
    const JobTravel missing = readJobTravelFile("/nonexistent/job.nc", origin, standing);
    EXPECT_NE(missing.reason.find("cannot be read"), std::string::npos);
}

// The audit's own sum of a program's time on programs whose time is known
// by hand: straight moves, arcs by centre and by radius, a helix, inches,
// increments, axis sets and homing, words run together and comments that
// hold letters, turns of A at a constant and a changing distance from the
// axis, and rapids at the header's feed ceiling. The sum shares no code
// with the product's time model (it links nothing but the standard
// library): a header whose TIME is off is found.

#include "tests/audit/AuditTime.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/support/ProgramNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kTimePi = 3.14159265358979323846;

// An Archimedean spiral r = r0 + b t from r0 to r1 over `turn` radians:
// its length in closed form.
double spiralLength(double r0, double r1, double turn)
{
    const double b = (r1 - r0) / turn;
    const auto primitive = [b](double r) {
        const double s = std::sqrt(r * r + b * b);
        return (r * s + b * b * std::log(r + s)) / (2.0 * b);
    };
    return primitive(r1) - primitive(r0);
}

struct TimeCase
{
    const char* name;
    std::string program;
    double seconds;
};

std::string withCeiling(const std::string& ceiling, const std::string& moves)
{
    return ";@KSW|BEGIN\n" + ceiling + ";@KSW|END\n" + moves;
}

std::vector<TimeCase> timeCases()
{
    const std::string at3000 = ";@KSW|MAXFEEDRATE|value=3000\n";
    const double spiral = spiralLength(10.0, 20.0, kTimePi / 2.0);
    return {
        // 50 mm of rapid at 3000 mm/min is a second; 10 mm at 300 two.
        {"RapidsAndAPlunge", withCeiling(at3000, "G0 X30 Y40\nG1 Z-10 F300\n"), 3.0},
        {"RapidsAtTheHeadersCeiling",
         withCeiling(";@KSW|MAXFEEDRATE|value=6000\n", "G0 X30 Y40\nG1 Z-10 F300\n"), 2.5},
        {"RapidsWithoutACeiling", withCeiling("", "G0 X30 Y40\nG1 Z-10 F300\n"), 3.0},
        // A full circle of radius 10 at 20 pi mm/min: a minute.
        {"FullCircleByCentre",
         withCeiling(at3000, "G90 G1 X10 Y0 F6000\nG2 X10 Y0 I-10 J0 F62.8318531\n"), 0.1 + 60.0},
        // Half a turn by radius, either way round.
        {"HalfCircleByRadius", withCeiling(at3000, "G1 X10 F6000\nG3 X-10 Y0 R10 F31.4159265\n"),
         0.1 + 60.0},
        {"QuarterCircleByRadiusClockwise",
         withCeiling(at3000, "G1 X10 F6000\nG2 X0 Y-10 R10 F15.7079633\n"), 0.1 + 60.0},
        // Three quarters by a negative radius.
        {"ThreeQuartersByNegativeRadius",
         withCeiling(at3000, "G1 X10 F6000\nG3 X0 Y-10 R-10 F47.1238898\n"), 0.1 + 60.0},
        // A helix: the circle's length and the drop together.
        {"Helix",
         withCeiling(at3000, "G1 X10 F6000\nG3 X10 Y0 Z-10 I-10 J0 F" +
                                 brenwick::test::numberText(std::hypot(20.0 * kTimePi, 10.0)) +
                                 "\n"),
         0.1 + 60.0},
        // An inch of travel at ten inches a minute is six seconds.
        {"Inches", withCeiling(at3000, "G20\nG1 X1 F10\n"), 6.0},
        {"Increments", withCeiling(at3000, "G91\nG1 X10 F600\nG1 X10\nG1 Y-10\n"), 3.0},
        // A set axis and a return home take no time of the program's own.
        {"AxisSetAndHomeTakeNone", withCeiling(at3000, "G1 X10 F600\nG92.4 A90\nG28\nG1 X20\n"),
         2.0},
        // Letters in comments are not words; words may run together.
        {"CommentsAndRunTogether",
         withCeiling(at3000, "(MOVE X100 F1)\nG1X10F600 ; X999\nG1 X 20\n"), 2.0},
        // A whole turn of A with the tool 10 from the axis: 20 pi mm.
        {"TurnAtConstantRadius", withCeiling(at3000, "G0 Z10\nG1 A360 F62.8318531\n"), 0.2 + 60.0},
        // A quarter turn while the tool rises from 10 to 20 from the axis:
        // the path on the part is a spiral.
        {"TurnWhileRising",
         withCeiling(at3000, "G0 Z10\nG1 Z20 A90 F" + brenwick::test::numberText(spiral) + "\n"),
         0.2 + 60.0},
    };
}

// A header with the feed ceiling and the time given.
std::string withCeilingForHeader(double seconds)
{
    return ";@KSW|BEGIN\n;@KSW|MAXFEEDRATE|value=3000\n;@KSW|TIME|seconds=" +
           brenwick::test::numberText(seconds) + "\n;@KSW|END\n";
}

class AuditIndependentTime : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(AuditIndependentTime, TheSumIsTheTimeWorkedOutByHand)
{
    const TimeCase& c = GetParam();
    EXPECT_NEAR(audit::sumProgramTime(c.program).seconds, c.seconds, 1e-4 * c.seconds + 1e-4)
        << c.program;
}

INSTANTIATE_TEST_SUITE_P(Programs, AuditIndependentTime, ::testing::ValuesIn(timeCases()),
                         [](const ::testing::TestParamInfo<TimeCase>& info) {
                             return std::string(info.param.name);
                         });

// The header's TIME checked against the sum: a header that agrees keeps
// the rule, one a tenth short or long breaks it, and the report's figure is
// the sum, not the header.
TEST(AuditIndependentTimeHeader, AHeaderOffTheSumIsFound)
{
    const std::string moves = "G0 Z10\nG1 Z20 A90 F600\nG1 X100 F600\n";
    const double sum = audit::sumProgramTime(withCeilingForHeader(0.0) + moves).seconds;
    ASSERT_GT(sum, 0.0);
    const struct
    {
        double header;
        bool keeps;
    } headers[] = {{sum, true}, {0.9 * sum, false}, {1.1 * sum, false}};
    for (const auto& h : headers) {
        const std::string program = withCeilingForHeader(h.header) + moves;
        const audit::AuditReport report = audit::auditProgram(program, nullptr, {});
        EXPECT_EQ(report.keeps('e'), h.keeps) << h.header << " s against " << sum << " s";
        EXPECT_NEAR(report.figures.movesSeconds, sum, 1e-9);
        EXPECT_NEAR(report.figures.headerSeconds, h.header, 1e-3);
    }
}

} // namespace

// The simple program writers: laser programs over point lists, the segment
// program, the older milling writer with fitted arcs, and their text helpers.
#include "geometry/MathConstants.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/gcode/ProgramText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using Lines = std::vector<std::string>;

TEST(SimpleWriters, ScaledTextCutsAfterTwoDecimals)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.123456, "12.34"},
        {1.23456, "123.45"},
        {-2.0, "-200.00"},
        {-0.001, "-0.10"},
        {1.0, "100.00"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gcode::scaledText(c.value), c.text) << c.value;
}

TEST(SimpleWriters, ReplaceAllNeverSearchesInsertedText)
{
    struct Case
    {
        std::string text;
        std::string from;
        std::string to;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"G1 G1", "G1", "G0", "G0 G0"},
        {"1", "1", "11", "11"},
        {"G1 X1", "", "G0", "G1 X1"},
        {"", "G1", "G0", ""},
    };
    for (Case c : cases) {
        gcode::replaceAll(c.text, c.from, c.to);
        EXPECT_EQ(c.text, c.result) << c.from << " -> " << c.to;
    }
}

TEST(SimpleWriters, LaserLinesLeadWithG1AfterEachPowerZeroLine)
{
    GCodeGenerator writer;
    std::string out;
    writer.WriteGcodeString2(out, 1.0, 2.0, 100);
    writer.WriteGcodeString2(out, 3.0, 4.0, 100);
    writer.WriteGcodeString2(out, 5.0, 6.0, 0);
    writer.WriteGcodeString2(out, 7.0, 8.0, 250);
    const Lines expected = {"G1 X100.00 Y200.00 S100", "X300.00 Y400.00 S100",
                            "G0 X500.00 Y600.00 S0", "G1 X700.00 Y800.00 S250"};
    EXPECT_EQ(lines(out), expected);
    for (int power : {-1, 10000}) {
        std::string refused;
        EXPECT_THROW(writer.WriteGcodeString2(refused, 1.0, 2.0, power), std::invalid_argument);
        EXPECT_EQ(refused, "");
    }
}

TEST(SimpleWriters, PointListProgramGolden)
{
    GCodeGenerator writer;
    EXPECT_EQ(writer.get(std::vector<std::vector<glm::vec3>>{}), "");
    EXPECT_EQ(writer.get(std::vector<std::vector<glm::vec3>>{{}}), "");

    const std::vector<std::vector<glm::vec3>> paths = {{{1, 0, 2}, {3, 0, 4}}};
    const std::string expected = "G90\n"
                                 "G0 X0 Y0 F1\n"
                                 "M3 S0\n"
                                 "G0 X100.00 Y200.00 S0\n"
                                 "G1 X100.00 Y200.00 S100\n"
                                 "X300.00 Y400.00 S100\n"
                                 "X100.00 Y200.00 S100\n"
                                 "M5\n"
                                 "G0 X0 Y0 Z0\n";
    EXPECT_EQ(writer.get(paths), expected);
    // The writer remembers the last point it saw: a second program that
    // starts there skips it.
    const Lines again = lines(writer.get({{{3, 0, 4}, {5, 0, 6}}}));
    const Lines expectedAgain = {"G90",
                                 "G0 X0 Y0 F1",
                                 "M3 S0",
                                 "G0 X300.00 Y400.00 S0",
                                 "G1 X500.00 Y600.00 S100",
                                 "X300.00 Y400.00 S100",
                                 "M5",
                                 "G0 X0 Y0 Z0"};
    EXPECT_EQ(again, expectedAgain);
}

TEST(SimpleWriters, SegmentProgramGolden)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    GCodeGeometry empty;
    EXPECT_EQ(writer.get(&empty, param), "G28\nG90\nM2");

    GCodeGeometry path;
    const glm::vec3 yellow(1, 1, 0);
    const glm::vec3 blue(0, 0, 1);
    // Moves (x, y, z) -> program (X, Y, Z) = (x, z, y).
    path.position.data = {{0, 5, 0},     {1, 5, 2},     {1, -1, 2},
                          {3.5f, -1, 2}, {3.5f, -1, 2}, {4, -1, 0}};
    path.color.data = {yellow, yellow, blue, blue, blue, blue};
    const Lines expected = {
        "G28",           "G90", "G0 X0 Y0 Z5 F1500", "G1 X1 Y2 Z-1 F300", "G1 X3.5 Y2 F300",
        "G1 X4 Y0 F300", "M2"};
    EXPECT_EQ(lines(writer.get(&path, param)), expected);

    GCodeGeometry odd;
    odd.position.data = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    odd.color.data = {blue, blue, blue};
    EXPECT_THROW(writer.get(&odd, param), std::invalid_argument);
    GCodeGeometry shortColours;
    shortColours.position.data = {{0, 0, 0}, {1, 0, 0}};
    shortColours.color.data = {blue};
    EXPECT_THROW(writer.get(&shortColours, param), std::invalid_argument);
}

TEST(SimpleWriters, AppendToKeepsBracesUnchanged)
{
    GCodeGenerator writer;
    std::string out = "G90\n";
    writer.appendTo(out, "G1 X1\n");
    writer.appendTo(out, "{0} {{ }\n");
    EXPECT_EQ(out, "G90\nG1 X1\n{0} {{ }\n");
}

} // namespace

namespace {

// Cutting points on a circle of radius 10 about the origin, every 5 degrees
// from `fromDegrees` to `toDegrees`, at height z.
std::vector<brenwick::test::PathVertexSpec> arcVertices(int fromDegrees, int toDegrees, float z)
{
    std::vector<brenwick::test::PathVertexSpec> vertices;
    const double pi = Math::kPi;
    for (int degrees = fromDegrees; degrees <= toDegrees; degrees += 5) {
        const double a = degrees * pi / 180.0;
        vertices.push_back(
            {{static_cast<float>(10.0 * std::cos(a)), static_cast<float>(10.0 * std::sin(a)), z}});
    }
    return vertices;
}

TEST(SimpleWriters, SegmentMillingWritesFittedArcs)
{
    std::vector<brenwick::test::PathVertexSpec> vertices = arcVertices(0, 90, -1.0f);
    vertices.push_back({{20, 20, 5}, true});
    const auto path = makeToolpath(vertices);
    GCodeGenerator writer;
    // The arc starts where the feed move before it left the machine, and I
    // and J are taken from there.
    const Lines expected = {"T1 M6",
                            "S12000 M3",
                            "G0 Z15",
                            "G0 X0 Y0",
                            "G0 X10 Y0",
                            "G0 Z5",
                            "G1 Z-1 F300",
                            "G1 X9.96 Y0.87 F1500",
                            "G3 X0.87 Y9.96 I-9.96 J-0.87 F1500",
                            "G1 X0 Y10",
                            "G0 Z5",
                            "G0 X20 Y20",
                            "G0 Z5"};
    EXPECT_EQ(lines(writer.getGCodeNew(path.get(), millingParam(), false)), expected);
    EXPECT_EQ(writer.currentZ, 5.0f);

    // The same tool again: only a changed spindle speed is written before
    // the path, which lifts from the start height the first one ended at
    // before it travels; clockwise, the arc is a G2.
    ContourParam slower = millingParam();
    slower.spindleSpeed = 9000.0f;
    std::vector<brenwick::test::PathVertexSpec> clockwise = arcVertices(0, 90, -1.0f);
    for (auto& v : clockwise)
        v.position.y = -v.position.y;
    const Lines again = lines(writer.getGCodeNew(makeToolpath(clockwise).get(), slower, true));
    const Lines expectedAgain = {
        "S9000 M3",   "G0 Z15",
        "G0 X10 Y0", // the mirrored 0 loses its sign
        "G0 Z5",      "G1 Z-1 F300", "G1 X9.96 Y-0.87 F1500", "G2 X0.87 Y-9.96 I-9.96 J0.87 F1500",
        "G1 X0 Y-10", "G0 Z15"};
    EXPECT_EQ(again, expectedAgain);
}

TEST(SimpleWriters, SegmentMillingDrillGolden)
{
    GCodeGenerator writer;
    writer.lastToolNumber = 1;
    ContourParam param = millingParam();
    param.toolNumber = 2;
    param.isDrill = true;
    const auto path = makeToolpath({
        {{5, 5, -2}},
        {{5, 5, -4}},      // deeper in place
        {{5, 5, 5}, true}, // rapid up in place
        {{15, 5, -3}},     // next hole
    });
    // The rise in place is the retract before the next hole: one line.
    const Lines expected = {"M5",        "T2 M6",       "S12000 M3",   "G0 Z15",      "G0 X0 Y0",
                            "G0 X5 Y5",  "G0 Z5",       "G1 Z-2 F300", "G1 Z-4 F300", "G0 Z5",
                            "G0 X15 Y5", "G1 Z-3 F300", "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCodeNew(path.get(), param, true)), expected);
    EXPECT_EQ(writer.lastToolNumber, 2);
}

} // namespace

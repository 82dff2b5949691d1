// The arc-fitting writer: fitted runs written as G2/G3 and straight moves
// with only the words that change.
#include "geometry/MathConstants.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::millingParam;
using brenwick::test::SegmentPath;
using Lines = std::vector<std::string>;

// Points run counter-clockwise round the origin at radius 10, one each 10 degrees from (10, 0).
// The default count of 10 makes nine steps, so the last point is at 90 degrees, (0, 10). zStep is
// added per point, not per turn.
std::vector<glm::vec3> quarterCircle(float z, float zStep = 0.0f, int count = 10)
{
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
        const double a = static_cast<double>(i) * 10.0 * Math::kPi / 180.0;
        points.emplace_back(static_cast<float>(10.0 * std::cos(a)),
                            static_cast<float>(10.0 * std::sin(a)),
                            z + zStep * static_cast<float>(i));
    }
    return points;
}

TEST(ArcWriter, StraightRunsWriteOnlyTheChangedAxes)
{
    GCodeGenerator writer;
    SegmentPath path;
    path.add({{0, 0, -1}, {10, 0, -1}, {10, 5, -1}}, false);
    // X10 is cut at Y0, so Y is left out, and Y5 is cut at X10, so X is left out. The last cut
    // also has no F word, because F1500 still holds from the line before.
    const Lines expected = {"",         "; T1-Flat 3", "",      "T1 M6",       "G0 Z15",
                            "G0 X0 Y0", "S12000 M3",   "G0 Z5", "G1 Z-1 F300", "G1 X10 F1500",
                            "G1 Y5",    "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCodeToArc(path.geometry.get(), millingParam(), false)), expected);
}

TEST(ArcWriter, RapidRunFirstThenAnArcAfterThePlunge)
{
    GCodeGenerator writer;
    SegmentPath path;
    // The start at X-5 must not show up in the program: the first positioning goes straight to X10
    // Y0, where this rapid run ends.
    path.add({{-5, 0, 5}, {10, 0, 5}}, true);
    path.add({{10, 0, 5}, {10, 0, -1}}, false);
    path.add(quarterCircle(-1.0f), false);
    Lines text = lines(writer.getGCodeToArc(path.geometry.get(), millingParam(), false));
    // The fitted centre lies on the x axis within rounding: J prints 0 or -0.
    ASSERT_EQ(text.size(), 11u);
    EXPECT_THAT(text[9], testing::MatchesRegex("G3 X0 Y10 I-10 J-?0 F1500"));
    text.erase(text.begin() + 9);
    const Lines expected = {"",          "; T1-Flat 3", "",      "T1 M6",       "G0 Z15",
                            "G0 X10 Y0", "S12000 M3",   "G0 Z5", "G1 Z-1 F300", "G0 Z15"};
    EXPECT_EQ(text, expected);
    // The closing G0 Z15 does not show in currentZ, which stays at the start height of 5; the
    // laser test below expects 15.
    EXPECT_EQ(writer.currentZ, 5.0f);
}

TEST(ArcWriter, ThreadArcCarriesNoZWord)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.isThread = true;
    param.threadPitch = 2.0;
    SegmentPath path;
    path.add(quarterCircle(-1.0f, -0.05f), false);
    const Lines text = lines(writer.getGCodeToArc(path.geometry.get(), param, false));
    int arcs = 0;
    for (const std::string& line : text) {
        if (line.rfind("G3", 0) == 0) {
            ++arcs;
            EXPECT_EQ(line.find('Z'), std::string::npos) << line;
        }
    }
    // Without this count the loop would also pass on a program with no arc at all.
    EXPECT_EQ(arcs, 1);
    // The text names no Z on the arc, yet the writer must still track the depth: nine steps of
    // -0.05 from -1 end at -1.45.
    EXPECT_FLOAT_EQ(writer.lastZ, -1.0f - 0.05f * 9.0f);
}

TEST(ArcWriter, LaserEndsWithPowerOffAndRetract)
{
    GCodeGenerator writer;
    ContourParam laser = millingParam();
    // Tool type -1 selects the beam form: M321 in place of a tool change, and no plunge before the
    // first cut.
    laser.toolType = -1;
    laser.coolant = true;
    laser.feedRate = 600.0f;
    laser.spindleSpeed = 80.0f;
    SegmentPath path;
    path.add({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, false);
    const Lines expected = {"M321",  "G0 Z0", "S0",     "M3", "G0 X0 Y0", "G1 X10 S80 F600",
                            "G1 Y5", "G1 S0", "G0 Z15", "M9"};
    EXPECT_EQ(lines(writer.getGCodeToArc(path.geometry.get(), laser, true)), expected);
    EXPECT_EQ(writer.currentZ, 15.0f);
}

TEST(ArcWriter, MalformedSegmentListsAreRefused)
{
    GCodeGenerator writer;
    SegmentPath odd;
    odd.add({{0, 0, -1}, {10, 0, -1}}, false);
    // A vertex and a colour are added together, so the odd vertex count is the only thing wrong
    // here.
    odd.geometry->position.data.push_back({20, 0, -1});
    odd.geometry->color.data.push_back({0, 0, 1});
    EXPECT_THROW(writer.getGCodeToArc(odd.geometry.get(), millingParam(), false),
                 std::invalid_argument);
    SegmentPath shortColours;
    shortColours.add({{0, 0, -1}, {10, 0, -1}}, false);
    shortColours.geometry->color.data.pop_back();
    EXPECT_THROW(writer.getGCodeToArc(shortColours.geometry.get(), millingParam(), false),
                 std::invalid_argument);
    // Both calls used this writer, so a refused list must throw before the tool number is
    // recorded.
    EXPECT_EQ(writer.lastToolNumber, -1);
}

TEST(ArcWriter, LaterRunIsEnteredByRetractRapidOverTheChangedAxisAndPlunge)
{
    GCodeGenerator writer;
    SegmentPath path;
    path.add({{0, 0, -1}, {10, 0, -1}}, false);
    // The rapid run ends 2 above the stock, below the start height 5.
    path.add({{10, 0, -1}, {10, 0, 2}, {10, 8, 2}}, true);
    path.add({{10, 8, 2}, {10, 8, -3}, {20, 8, -3}}, false);
    const Lines text = lines(writer.getGCodeToArc(path.geometry.get(), millingParam(), false));
    // Only the passage into the second run and its cut matter here. X stays at 10 between the
    // runs, so the rapid names Y alone, and the descent stops at the run's first vertex, Z2,
    // before going on to Z-3.
    const Lines tail(text.end() - 7, text.end());
    const Lines expected = {"G0 Z5",       "G0 Y8",        "G1 Z4 F1000", "G1 Z2 F300",
                            "G1 Z-3 F300", "G1 X20 F1500", "G0 Z15"};
    EXPECT_EQ(tail, expected);
}

} // namespace

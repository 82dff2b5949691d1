// The rotary V-relief writer: the A axis turned at the start of a toolpath,
// in either order against the start position, and the roughing rapids.
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using Lines = std::vector<std::string>;

constexpr bool rotaryCut = false;

std::unique_ptr<GCodeGeometry> rotaryPath(const std::vector<brenwick::test::PathVertexSpec>& spec,
                                          double angle)
{
    auto path = makeToolpath(spec);
    path->rotary.rotaryAngle = angle;
    return path;
}

TEST(RotaryVWriter, TurnsTheAxisBeforeOrAfterTheStartPosition)
{
    struct Case
    {
        bool rotaryStartMove;
        bool startPosition;
        Lines opening;
    };
    const std::vector<Case> cases = {
        // After the tool change the safe height comes before any move
        // across and before the turn; the retract (the toolpath's one
        // point) closes it.
        {false, true, {"G0 Z15", "G1 A90 ", "G0 X2 Y3", "S12000 M3", "G0 X0 Y0"}},
        {true, true, {"G0 Z15", "G0 X2 Y3", "S12000 M3", "G1 A90 ", "G0 X0 Y0"}},
        {false, false, {"G0 Z15", "G1 A90 ", "G0 X0 Y0", "S12000 M3"}},
        {true, false, {"G0 Z15", "G1 A90 ", "G0 X0 Y0", "S12000 M3"}},
    };
    for (const Case& c : cases) {
        GCodeGenerator writer;
        ContourParam param = millingParam();
        param.rotaryStartMove = c.rotaryStartMove;
        param.enableStartPosition = c.startPosition;
        param.startX = 2.0f;
        param.startY = 3.0f;
        param.pathAngle = 45.0; // not read: no G92.4 preamble
        const auto path = rotaryPath({{{0, 0, 5}, rotaryCut}}, 90.0);
        const Lines all = lines(writer.getGCodeRotationVRelief(path.get(), param, false));
        const Lines opening(all.begin() + 4, all.end() - 1);
        EXPECT_EQ(opening, c.opening) << c.rotaryStartMove << c.startPosition;
        EXPECT_EQ(all.back(), "G0 Z5");
    }
}

TEST(RotaryVWriter, AxisAngleOnTheHundredthsGrid)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {90.0, "G1 A90 "}, {33.335, "G1 A33.34 "}, {-22.5, "G1 A-22.5 "}, {0.004, "G1 A0 "}};
    for (const auto& [angle, line] : cases) {
        GCodeGenerator writer;
        writer.lastToolNumber = 1;
        // A toolpath without vertices still lifts, turns the axis and
        // closes.
        const auto empty = rotaryPath({}, angle);
        EXPECT_EQ(lines(writer.getGCodeRotationVRelief(empty.get(), millingParam(), true)),
                  (Lines{"G0 Z15", line, "G0 Z15"}))
            << angle;
    }
}

TEST(RotaryVWriter, RoughingMovesHighAboveTheEntryAreRapids)
{
    struct Case
    {
        bool finishing;
        Lines body;
    };
    // Entry at -3 with step down 1: a move ending above -2 cuts nothing.
    const std::vector<Case> cases = {
        // The rapid rises first and then moves across: never on a slope.
        {false, {"G0 Z-1.5", "G0 X1", "G1 X2 Z-2 F1500", "G1 X3", "G0 Z5"}},
        {true, {"G1 X1 Z-1.5 F1500", "G1 X2 Z-2", "G1 X3", "G0 Z5"}},
    };
    for (const Case& c : cases) {
        GCodeGenerator writer;
        writer.lastToolNumber = 1;
        writer.lastSpindle = 12000.0f;
        ContourParam param = millingParam();
        param.finishing = c.finishing;
        const auto path = rotaryPath({{{0, 0, -3}, rotaryCut},
                                      {{1, 0, -1.5f}, rotaryCut},
                                      {{2, 0, -2}, rotaryCut},
                                      {{3, 0, -2}, rotaryCut}},
                                     0.0);
        const Lines all = lines(writer.getGCodeRotationVRelief(path.get(), param, false));
        const Lines expectedEntry = {"G0 Z15", "G1 A0 ", "G0 X0 Y0", "G0 Z5", "G1 Z-3 F300"};
        EXPECT_EQ(Lines(all.begin(), all.begin() + 5), expectedEntry);
        // After the rapid the plunge feed is still in force on the machine,
        // so the next cut states its feed.
        EXPECT_EQ(Lines(all.begin() + 5, all.end()), c.body) << c.finishing;
        EXPECT_EQ(writer.entryReturnZ, -3.0f);
    }
}

TEST(RotaryVWriter, LaserToolpathWritesNoAxisTurnAndNoPreamble)
{
    GCodeGenerator writer;
    ContourParam laser = millingParam();
    laser.toolType = -1;
    laser.pathAngle = 30.0;
    laser.spindleSpeed = 50.0f;
    laser.feedRate = 600.0f;
    const auto path = rotaryPath({{{0, 0, 0}, rotaryCut}, {{1, 0, 0}, rotaryCut}}, 90.0);
    const Lines expected = {"M321", "G0 Z0", "S0", "M3", "G0 X0 Y0", "G1 X1 Y0 S50 F600", "G1 S0"};
    EXPECT_EQ(lines(writer.getGCodeRotationVRelief(path.get(), laser, false)), expected);
}

} // namespace

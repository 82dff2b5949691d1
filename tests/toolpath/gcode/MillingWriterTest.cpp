// The plain writer: what one export's generator carries between toolpaths,
// and the lines of general, drill, thread and laser-vector toolpaths.
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::makeToolpath;
using brenwick::test::millingParam;
using Lines = std::vector<std::string>;

// Names for the second field of a makeToolpath vertex. A third field of true, as on the golden
// path's last vertex, marks the start of a new run.
constexpr bool cut = false;
constexpr bool rapid = true;

// A fresh writer's text, line by line. The opening has a fixed order: tool change, safe height 15,
// travel, spindle start, start height 5, plunge. F stays in force, so X11 is written without it,
// while X and Y are both written even where Y stays at 20.5.
TEST(MillingWriter, GeneralToolpathGolden)
{
    GCodeGenerator writer;
    // The last vertex goes down from 5 to -3. That gap of 8 is more than two step downs of 1, so
    // F1000 takes the tool to -3 + 2 = -1 and F300 does the rest. The first entry, from 5 to -1,
    // is a single F300 line although its gap is 6.
    const auto path = makeToolpath({
        {{0, 0, -1}, cut},
        {{10, 20.5f, -1}, cut},
        {{11, 20.5f, -1}, cut},
        {{11, 20.5f, 5}, rapid},  // rises in place: G0 Z, currentZ kept
        {{30, 0, 5}, rapid},      // level rapid: travel (the retract said already)
        {{30, 0, -3}, cut, true}, // new run: retract, fast approach, plunge
    });
    const Lines expected = {"",
                            "; T1-Flat 3",
                            "",
                            "T1 M6",
                            "G0 Z15",
                            "G0 X0 Y0",
                            "S12000 M3",
                            "G0 Z5",
                            "G1 Z-1 F300",
                            "G1 X10 Y20.5 F1500",
                            "G1 X11 Y20.5",
                            "G0 Z5",
                            "G0 X30 Y0",
                            "G0 Z5",
                            "G1 Z-1 F1000",
                            "G1 Z-3 F300",
                            "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), millingParam(), false)), expected);
    // currentZ is not the height of the last line: the text closes at Z15, yet after a third
    // argument of false currentZ holds the start height 5. The next test passes true and finds 15.
    EXPECT_EQ(writer.currentZ, 5.0f);
    EXPECT_EQ(writer.lastToolNumber, 1);
    EXPECT_EQ(writer.lastSpindle, 12000.0f);
}

TEST(MillingWriter, StateCarriesOverBetweenToolpaths)
{
    // One writer serves all three calls, because the tool, speed and height carried over live in
    // its members.
    GCodeGenerator writer;
    ContourParam param = millingParam();
    const auto path = makeToolpath({{{0, 0, -1}, cut}, {{5, 0, -1}, cut}});
    writer.getGCode(path.get(), param, false);

    // Same tool and speed: no spindle stop, tool comment, change or S word;
    // the closing left the tool at the safe height, so it travels there and
    // goes down; the feed is written again after the entry.
    const Lines second = {"G0 X0 Y0", "G0 Z5", "G1 Z-1 F300", "G1 X5 Y0 F1500", "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), param, true)), second);
    EXPECT_EQ(writer.currentZ, 15.0f);

    // Another tool: the spindle stops first, and its speed is written again.
    param.toolNumber = 2;
    param.toolName = "Drill 5";
    const Lines third = lines(writer.getGCode(path.get(), param, false));
    const Lines opening(third.begin(), third.begin() + 8);
    const Lines expectedOpening = {"M5",    "",       "; T2-Drill 5", "",
                                   "T2 M6", "G0 Z15", "G0 X0 Y0",     "S12000 M3"};
    EXPECT_EQ(opening, expectedOpening);
}

// The first vertex lies at startZ, so the entry writes no plunge and the second vertex goes down
// in place. The fast approach stops two step downs above the depth and needs a gap larger than
// that: 5 to -3 is 8 and stops at Z-1 first, 1 to -0.5 is 1.5 and goes straight down.
TEST(MillingWriter, PlungesApproachFastOnlyFromFarAbove)
{
    struct Case
    {
        float startZ;
        float depth;
        Lines plunge;
    };
    const std::vector<Case> cases = {
        {5.0f, -3.0f, {"G1 Z-1 F1000", "G1 Z-3 F300"}},
        {1.0f, -0.5f, {"G1 Z-0.5 F300"}},
        {2.0f, 0.0f, {"G1 Z0 F300"}}, // exactly two step downs: no approach
    };
    for (const Case& c : cases) {
        GCodeGenerator writer;
        ContourParam param = millingParam();
        param.startZ = c.startZ;
        const auto path = makeToolpath({{{0, 0, c.startZ}, cut}, {{0, 0, c.depth}, cut}});
        const Lines text = lines(writer.getGCode(path.get(), param, false));
        // Drops the eight opening lines, which end with the G0 to startZ, and the closing G0 Z15.
        // A line added to the opening would shift this slice.
        const Lines plunge(text.begin() + 8, text.end() - 1);
        EXPECT_EQ(plunge, c.plunge) << c.startZ << " to " << c.depth;
    }
}

// The rise to Z2 is written but currentZ keeps its old value, so the cut vertex at the same point
// still counts as a change of height and gets a line at the plunge feed.
TEST(MillingWriter, RisingRapidInPlaceIsFollowedByAFeedToTheSameHeight)
{
    GCodeGenerator writer;
    const auto path = makeToolpath({{{0, 0, -1}, cut}, {{0, 0, 2}, rapid}, {{0, 0, 2}, cut}});
    const Lines text = lines(writer.getGCode(path.get(), millingParam(), false));
    const Lines tail(text.end() - 3, text.end());
    const Lines expected = {"G0 Z2", "G1 Z2 F300", "G0 Z15"};
    EXPECT_EQ(tail, expected);
}

TEST(MillingWriter, LaserPassesThenMillingLeavesLaserMode)
{
    GCodeGenerator writer;
    ContourParam laser = millingParam();
    // A toolType of -1 selects the laser branch. The three passes step down by laserZOffset: Z0,
    // then -0.5, then -1. The vertices' own height of 7 does not reach the text.
    laser.toolType = -1;
    laser.passesNum = 3;
    laser.laserZOffset = 0.5;
    laser.feedRate = 600.0f;
    laser.spindleSpeed = 80.0f;
    const auto path = makeToolpath({{{0, 0, 7}, cut}, {{10, 0, 7}, cut}});
    // S stays in force, so the beam is put out with S0 before the travel back to the first point.
    // The next pass states power and feed again, because S0 and the F100 of the height move have
    // replaced them.
    const Lines expected = {"M321",
                            "G0 Z0",
                            "S0",
                            "M3",
                            "G0 X0 Y0",
                            "G1 X10 Y0 S80 F600",
                            "G1 S0",
                            "G0 X0 Y0",
                            "G1 Z-0.5 F100",
                            "G1 X10 Y0 S80 F600",
                            "G1 S0",
                            "G0 X0 Y0",
                            "G1 Z-1 F100",
                            "G1 X10 Y0 S80 F600",
                            "G1 S0"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), laser, false)), expected);
    EXPECT_TRUE(writer.laserMode);

    const Lines milling = lines(writer.getGCode(path.get(), millingParam(), false));
    const Lines opening(milling.begin(), milling.begin() + 4);
    const Lines expectedOpening = {"M5", "M322", "", "; T1-Flat 3"};
    EXPECT_EQ(opening, expectedOpening);
    EXPECT_FALSE(writer.laserMode);
}

// S80 and F600 are written once for a run, so X2 goes without them. The rapid writes S0 first, and
// the cut to X6 must state the power again or it would run with the beam off.
TEST(MillingWriter, LaserTravelDropsPowerAndRestatesIt)
{
    GCodeGenerator writer;
    ContourParam laser = millingParam();
    laser.toolType = -1;
    laser.feedRate = 600.0f;
    laser.spindleSpeed = 80.0f;
    const auto path = makeToolpath({{{0, 0, 0}, cut},
                                    {{1, 0, 0}, cut},
                                    {{2, 0, 0}, cut},
                                    {{5, 5, 0}, rapid},
                                    {{6, 5, 0}, cut}});
    const Lines expected = {"M321",     "G0 Z0",
                            "S0",       "M3",
                            "G0 X0 Y0", "G1 X1 Y0 S80 F600",
                            "G1 X2 Y0", "G1 S0",
                            "G0 X5 Y5", "G1 X6 Y5 S80 F600",
                            "G1 S0"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), laser, false)), expected);
}

TEST(MillingWriter, RotaryPositionAndCoolant)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    // An angle of 0 is a position of its own and writes G92.4 A0; the -1 further down writes no
    // rotary lines. Testing for a nonzero angle would lose A0.
    param.pathAngle = 0.0;
    param.coolant = true;
    const auto empty = makeToolpath({});
    // Without vertices there is no travel and no spindle start. The tool goes to Z17, two above
    // the safe height, before A is set, and the coolant stops after the closing lift.
    const Lines expected = {"",       "; T1-Flat 3", "",       "T1 M6", "M7",
                            "G0 Z17", "G92.4 A0 R0", "G0 Z15", "M9"};
    EXPECT_EQ(lines(writer.getGCode(empty.get(), param, false)), expected);

    param.pathAngle = -1.0;
    param.coolant = false;
    const Lines plain = {"G0 Z15"};
    EXPECT_EQ(lines(writer.getGCode(empty.get(), param, false)), plain);
}

TEST(MillingWriter, StartPositionBlock)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.enableStartPosition = true;
    // Seven significant digits: a stream's default of six would write 12345.7.
    param.startX = 12345.67f;
    param.startY = -3.0f;
    const auto path = makeToolpath({{{0, 0, -1}, cut}});
    // The spindle starts over the start position, before the travel to the first vertex. Without a
    // start position, as in the golden text, it starts over the first vertex.
    const Lines expected = {"",       "; T1-Flat 3",      "",          "T1 M6",
                            "G0 Z15", "G0 X12345.67 Y-3", "S12000 M3", "G0 X0 Y0",
                            "G0 Z5",  "G1 Z-1 F300",      "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), param, false)), expected);
}

TEST(MillingWriter, DrillToolpathRetractsBetweenHoles)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.isDrill = true;
    // Cut vertices at different places are separate holes, with a lift to 5 between them. Over the
    // third hole the rapid brings the tool down to 1, and from there to -0.5 is 1.5, less than two
    // step downs, so the F1000 approach of the second hole is missing here.
    const auto path = makeToolpath(
        {{{0, 0, -3}, cut}, {{10, 0, -3}, cut}, {{20, 0, 1}, rapid}, {{20, 0, -0.5f}, cut}});
    path->vertexCodes.clear(); // drill toolpaths do not read run starts
    const Lines expected = {"",
                            "; T1-Flat 3",
                            "",
                            "T1 M6",
                            "G0 Z15",
                            "G0 X0 Y0",
                            "S12000 M3",
                            "G0 Z5",
                            "G1 Z-3 F300",
                            "G0 Z5",
                            "G0 X10 Y0",
                            "G1 Z-1 F1000",
                            "G1 Z-3 F300",
                            "G0 Z5",
                            "G0 X20 Y0",
                            "G0 Z1",
                            "G1 Z-0.5 F300",
                            "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), param, false)), expected);
}

TEST(MillingWriter, ThreadToolpathEntersAtTheLeadIn)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.isThread = true;
    param.enableStartPosition = true;
    param.startX = 0.0f;
    param.startY = 0.0f;
    // Vertex 1 is skipped: the walk goes from vertex 0 to the lead-in at 2.
    // Vertex 0 lies under the start position, where the opening left the
    // tool at the safe height: neither is said again.
    const auto path = makeToolpath({{{0, 0, 5}, rapid},
                                    {{9, 9, 9}, rapid},
                                    {{1, 0, -2}, cut},
                                    {{2, 0, -2}, cut},
                                    {{3, 0, 4}, rapid}});
    path->vertexCodes.clear();
    // The last vertex is flagged rapid but comes out as G1 at F1500. Its height changes, so the
    // line names all three axes and repeats the feed.
    const Lines expected = {
        "",          "; T1-Flat 3", "",      "T1 M6",       "G0 Z15",         "G0 X0 Y0",
        "S12000 M3", "G0 X1 Y0",    "G0 Z5", "G1 Z-2 F300", "G1 X2 Y0 F1500", "G1 X3 Y0 Z4 F1500",
        "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCode(path.get(), param, false)), expected);

    // The lead-in is vertex 2, so a path of two vertices has nowhere to enter and is refused.
    const auto tooShort = makeToolpath({{{0, 0, 5}, rapid}, {{1, 0, -2}, cut}});
    EXPECT_THROW(writer.getGCode(tooShort.get(), param, false), std::invalid_argument);
}

TEST(MillingWriter, ShortSideListsAreRefusedBeforeAnythingChanges)
{
    struct Case
    {
        bool dropColour;
        bool drill;
        const char* listName;
    };
    // No case drops a drill toolpath's run starts, because that branch does not read them.
    const std::vector<Case> cases = {
        {true, false, "colour"}, {false, false, "run-start"}, {true, true, "colour"}};
    for (const Case& c : cases) {
        GCodeGenerator writer;
        // Marks that a completed run would overwrite, here with tool 1 and height 5. Finding 7 and
        // 3 afterwards shows that the lists are checked before the state changes.
        writer.lastToolNumber = 7;
        writer.currentZ = 3.0f;
        ContourParam param = millingParam();
        param.isDrill = c.drill;
        const auto path = makeToolpath({{{0, 0, -1}, cut}, {{5, 0, -1}, cut}});
        if (c.dropColour)
            path->color.data.pop_back();
        else
            path->vertexCodes.pop_back();
        try {
            writer.getGCode(path.get(), param, false);
            ADD_FAILURE() << "no error for a short " << c.listName << " list";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.listName), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(writer.lastToolNumber, 7);
        EXPECT_EQ(writer.currentZ, 3.0f);
    }
    GCodeGenerator writer;
    EXPECT_THROW(writer.getGCode(nullptr, millingParam(), false), std::invalid_argument);
}

} // namespace

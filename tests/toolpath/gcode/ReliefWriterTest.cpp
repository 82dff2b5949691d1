// The relief writer: the lines of 3D relief and 3D pocket toolpaths and the
// writer state they leave for the next toolpath of the job.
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

// Names for the second field of a makeToolpath vertex. A third field of true is the retract mark,
// which makes the writer lift before it goes to that vertex.
constexpr bool reliefCut = false;
constexpr bool reliefRapid = true;

// The lines after the opening "G0 Z15", "G0 X0 Y0", "S12000 M3", "G0 Z5"
// and plunge of a first milling toolpath entered at (0, 0, z0).
Lines reliefBody(const std::string& text, std::size_t openingLines)
{
    // The caller counts the opening: 8 lines when the first vertex lies at the start height, 9
    // with a plunge, 10 when the first cut is skipped as well. The text must have at least that
    // many lines, or the iterator passes the end.
    const Lines all = lines(text);
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(openingLines), all.end());
}

// The raw string is compared, so blank lines and the last line break count too. Unlike the plain
// writer this one names just the axes that change: X20 without Y, then Y8 Z-1.5 without X. With a
// third argument of false it ends at the start height 5, not at 15.
TEST(ReliefWriter, FirstToolpathOfAJobIsWrittenExactly)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.toolNumber = 2;
    param.toolName = "Flat";
    param.feedRate = 800.0f;
    param.plungeFeedRate = 300.0f;
    const auto path = makeToolpath(
        {{{10, 5, -1}, reliefCut}, {{20, 5, -1}, reliefCut}, {{20, 8, -1.5f}, reliefCut}});
    EXPECT_EQ(writer.getGCodeRelief(path.get(), param, false), "\n"
                                                               "; T2-Flat\n"
                                                               "\n"
                                                               "T2 M6\n"
                                                               "G0 Z15\n"
                                                               "G0 X10 Y5\n"
                                                               "S12000 M3\n"
                                                               "G0 Z5\n"
                                                               "G1 Z-1 F300\n"
                                                               "G1 X20 F800\n"
                                                               "G1 Y8 Z-1.5\n"
                                                               "G0 Z5\n");
    EXPECT_EQ(writer.currentZ, 5.0f);
    EXPECT_EQ(writer.lastFeed, 800.0f);
    // Both entry values come from the first vertex here. A later rapid back over the entry can
    // change entryReturnZ while entryPosition stays.
    EXPECT_EQ(writer.entryPosition, glm::vec3(10, 5, -1));
    EXPECT_EQ(writer.entryReturnZ, -1.0f);
}

TEST(ReliefWriter, JobStateCarriesOverBetweenToolpaths)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    const auto path = makeToolpath({{{0, 0, -1}, reliefCut}, {{4, 0, -1}, reliefCut}});
    writer.getGCodeRelief(path.get(), param, false);

    // Same tool and speed: no tool block and no S; the first toolpath ended
    // at its start height, so the tool rises to the safe height before it
    // travels; the last toolpath of the job ends at the safe height.
    const Lines second = {"G0 Z15", "G0 X0 Y0", "G0 Z5", "G1 Z-1 F300", "G1 X4 F1500", "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCodeRelief(path.get(), param, true)), second);
    EXPECT_EQ(writer.currentZ, 15.0f);

    // A laser toolpath stops the milling spindle and switches laser mode
    // on once, the next milling toolpath switches it off and changes the
    // tool with the spindle stop.
    ContourParam laser = millingParam();
    laser.toolType = -1;
    laser.spindleSpeed = 40.0f;
    const Lines laserText = lines(writer.getGCodeRelief(path.get(), laser, false));
    EXPECT_EQ(Lines(laserText.begin(), laserText.begin() + 5),
              (Lines{"M5", "M321", "G0 Z0", "S0", "M3"}));
    // Laser mode is already on, so M321 and the lines that go with it are left out and the text
    // starts with the travel.
    const Lines again = lines(writer.getGCodeRelief(path.get(), laser, false));
    EXPECT_EQ(again.front(), "G0 X0 Y0");
    param.toolNumber = 3;
    const Lines milling = lines(writer.getGCodeRelief(path.get(), param, false));
    // The first M5 belongs to leaving laser mode, ahead of M322; the second belongs to the tool
    // change that follows.
    EXPECT_EQ(Lines(milling.begin(), milling.begin() + 4), (Lines{"M5", "M322", "M5", ""}));
    EXPECT_FALSE(writer.laserMode);
}

TEST(ReliefWriter, PlungesInPlaceApproachFastOnlyWhenDeeperThanTwoStepDowns)
{
    struct Case
    {
        float stepDown;
        Lines plunge;
    };
    // From the start height 5 down to -1: a gap of 6.
    const std::vector<Case> cases = {
        {2.0f, {"G1 Z3 F1000", "G1 Z-1 F300"}},
        {3.0f, {"G1 Z-1 F300"}}, // a gap of exactly two step downs
    };
    for (const Case& c : cases) {
        GCodeGenerator writer;
        ContourParam param = millingParam();
        param.stepDown = c.stepDown;
        const auto path = makeToolpath({{{0, 0, 5}, reliefCut}, {{0, 0, -1}, reliefCut}});
        const Lines body = reliefBody(writer.getGCodeRelief(path.get(), param, false), 8);
        EXPECT_EQ(Lines(body.begin(), body.end() - 1), c.plunge) << c.stepDown;
        // A plunge leaves lastFeed at 0, so the next cut writes its F word again instead of
        // running on at the plunge feed.
        EXPECT_EQ(writer.lastFeed, 0.0f);
    }
}

TEST(ReliefWriter, RapidVerticesLiftLinkOnTheFloorOrRiseInPlace)
{
    struct Case
    {
        const char* name;
        bool cutAlongFloor; // a cut to (4, 0, -2) first puts F1500 in force
        glm::vec3 rapidTo;
        // The space at the end of "G1 X6 Y2 " is part of the written text: it stands before the
        // place of the F word, which is left out while the feed is in force.
        Lines lines;
    };
    // The floor lies at tab height 1 below the end depth 3: Z -2.
    const std::vector<Case> cases = {
        {"floor link", true, {6, 2, -2}, {"G1 X6 Y2 "}},
        {"floor link restating the feed", false, {6, 2, -2}, {"G1 X6 Y2 F1500"}},
        {"a hundredth above the floor", true, {6, 2, -1.99f}, {"G0 Z5", "G0 X6 Y2"}},
        {"rise in place", true, {4, 0, 1}, {"G0 Z1"}},
        {"level in place", true, {4, 0, -2}, {}},
        {"lower in place", true, {4, 0, -3}, {}},
    };
    for (const Case& c : cases) {
        GCodeGenerator writer;
        ContourParam param = millingParam();
        param.tabHeight = 1.0f;
        param.endDepth = 3.0f;
        std::vector<brenwick::test::PathVertexSpec> spec = {{{0, 0, -2}, reliefCut}};
        if (c.cutAlongFloor)
            spec.push_back({{4, 0, -2}, reliefCut});
        spec.push_back({c.rapidTo, reliefRapid});
        const auto path = makeToolpath(spec);
        const std::string text = writer.getGCodeRelief(path.get(), param, false);
        // Tool block and entry: 9 lines; the closing lift follows.
        const Lines body = reliefBody(text, c.cutAlongFloor ? 10 : 9);
        EXPECT_EQ(Lines(body.begin(), body.end() - 1), c.lines) << c.name << "\n" << text;
        EXPECT_EQ(body.back(), "G0 Z5") << c.name;
    }
}

TEST(ReliefWriter, MarkedLiftsAndModalWords)
{
    GCodeGenerator writer;
    const auto path = makeToolpath({{{0, 0, -1}, reliefCut},
                                    {{3, 0, -1}, reliefCut},
                                    {{3, 0, -1}, reliefCut}, // the same point: nothing
                                    {{3, 2, -1}, reliefCut},
                                    {{5, 2, -1}, reliefCut, true}, // marked: lift first
                                    {{12.345f, 2, -0.004f}, reliefCut}});
    // After the marked lift Z-1 is written again because the tool stands at 5, while F1500 is
    // still in force and is not. Numbers get two decimals at most: 12.345 becomes 12.35, and
    // -0.004 becomes 0 without a minus sign.
    const Lines expected = {"G1 X3 F1500", "G1 Y2", "G0 Z5", "G1 X5 Z-1", "G1 X12.35 Z0", "G0 Z5"};
    EXPECT_EQ(reliefBody(writer.getGCodeRelief(path.get(), millingParam(), false), 9), expected);
}

TEST(ReliefWriter, RapidBackOverTheEntryRenewsTheEntryHeight)
{
    GCodeGenerator writer;
    // The rapid lifts to 5 and returns over the entry. From 5 down to -4 is 9, more than two step
    // downs of 1, so the approach ends at -4 + 2 = -2. entryReturnZ follows to -4 while
    // entryPosition keeps its -1, so the two heights can differ.
    const auto path = makeToolpath({{{0, 0, -1}, reliefCut},
                                    {{3, 0, -1}, reliefCut},
                                    {{0, 0, -4}, reliefRapid},
                                    {{0, 0, -4}, reliefCut}});
    const Lines expected = {"G1 X3 F1500",  "G0 Z5",       "G0 X0 Y0",
                            "G1 Z-2 F1000", "G1 Z-4 F300", "G0 Z5"};
    EXPECT_EQ(reliefBody(writer.getGCodeRelief(path.get(), millingParam(), false), 9), expected);
    EXPECT_EQ(writer.entryReturnZ, -4.0f);
    EXPECT_EQ(writer.entryPosition, glm::vec3(0, 0, -1));
}

TEST(ReliefWriter, StartPositionRotaryPreambleAndCoolant)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.enableStartPosition = true;
    param.startX = 12345.67f;
    param.startY = -3.0f;
    param.pathAngle = 33.335;
    param.coolant = true;
    const auto path = makeToolpath({{{1, 1, 5}, reliefCut}});
    // The vertex lies at the start height, so G0 Z5 is followed by no plunge. The tool is at Z17
    // before the angle is set, and the coolant goes off after the closing lift.
    const Lines expected = {"",
                            "; T1-Flat 3",
                            "",
                            "T1 M6",
                            "M7",
                            "G0 Z17",
                            "G92.4 A33.34 R0",
                            "G0 X12345.67 Y-3",
                            "S12000 M3",
                            "G0 X1 Y1",
                            "G0 Z5",
                            "G0 Z15",
                            "M9"};
    EXPECT_EQ(lines(writer.getGCodeRelief(path.get(), param, true)), expected);

    // A toolpath without vertices: only the opening and the closing.
    const auto empty = makeToolpath({});
    // The tool and speed carry over from the first call, but coolant, angle and start position are
    // written again. The start position is travelled to even without vertices, and with false the
    // closing lift goes to 5.
    const Lines emptyExpected = {"M7",    "G0 Z17", "G92.4 A33.34 R0", "G0 X12345.67 Y-3",
                                 "G0 Z5", "M9"};
    EXPECT_EQ(lines(writer.getGCodeRelief(empty.get(), param, false)), emptyExpected);
}

TEST(ReliefWriter, LaserToolpathRestatesPowerAndFeedAfterTravel)
{
    GCodeGenerator writer;
    ContourParam laser = millingParam();
    laser.toolType = -1;
    // 40.125 is exact as a float, so S40.13 shows that a half is rounded up.
    laser.spindleSpeed = 40.125f;
    laser.feedRate = 600.0f;
    const auto path = makeToolpath({{{0, 0, 0}, reliefCut},
                                    {{1, 0, 0}, reliefCut},
                                    {{1, 0, -1}, reliefCut}, // Z alone: not written
                                    {{2, 0, -1}, reliefCut},
                                    {{2, 0, 3}, reliefRapid},
                                    {{5, 5, 0}, reliefRapid},
                                    {{6, 5, 0}, reliefCut}});
    path->vertexCodes.clear(); // the laser branch reads no marks
    // The height passed over at the third vertex is written ahead of the next move in X, as G0 Z-1
    // F300. That F word replaces F600, which is stated again, while S40.13 stays in force. The
    // travel to X5 Y5 puts the beam out, so the cut after it needs both words.
    const Lines expected = {"M321",
                            "G0 Z0",
                            "S0",
                            "M3",
                            "G0 X0 Y0",
                            "G1 X1 Y0 S40.13 F600",
                            "G0 Z-1 F300",
                            "G1 X2 Y0 F600",
                            "G0 Z3",
                            "G0 Z0",
                            "G1 S0",
                            "G0 X5 Y5",
                            "G1 X6 Y5 S40.13 F600",
                            "G1 S0"};
    EXPECT_EQ(lines(writer.getGCodeRelief(path.get(), laser, false)), expected);
    EXPECT_TRUE(writer.laserMode);
    // The laser toolpath leaves -1 here, not the param's tool number 1.
    EXPECT_EQ(writer.lastToolNumber, -1);
}

TEST(ReliefWriter, ShortSideListsAreRefusedBeforeAnythingChanges)
{
    struct Case
    {
        bool dropColour;
        const char* listName;
    };
    const std::vector<Case> cases = {{true, "colour"}, {false, "retract-mark"}};
    for (const Case& c : cases) {
        GCodeGenerator writer;
        writer.lastToolNumber = 7;
        writer.currentZ = 3.0f;
        const auto path = makeToolpath({{{0, 0, -1}, reliefCut}, {{5, 0, -1}, reliefCut}});
        if (c.dropColour)
            path->color.data.pop_back();
        else
            path->vertexCodes.pop_back();
        // Both relief forms run on the same writer before its state is checked, so a change made
        // by either one would show.
        for (int variant = 0; variant < 2; ++variant) {
            try {
                if (variant == 0)
                    writer.getGCodeRelief(path.get(), millingParam(), false);
                else
                    writer.getGCodeRotationVRelief(path.get(), millingParam(), false);
                ADD_FAILURE() << "no error for a short " << c.listName << " list";
            } catch (const std::invalid_argument& error) {
                EXPECT_NE(std::string(error.what()).find(c.listName), std::string::npos)
                    << error.what();
            }
        }
        EXPECT_EQ(writer.lastToolNumber, 7);
        EXPECT_EQ(writer.currentZ, 3.0f);
    }
    GCodeGenerator writer;
    EXPECT_THROW(writer.getGCodeRelief(nullptr, millingParam(), false), std::invalid_argument);
}

TEST(ReliefWriter, ArcFormIsTheArcWriter)
{
    brenwick::test::SegmentPath path;
    path.add({{0, 0, -1}, {5, 0, -1}, {5, 5, -1}}, false);
    // Two fresh writers: a shared one would carry its tool, speed and height into the second text,
    // and the strings would differ.
    GCodeGenerator arcWriter;
    GCodeGenerator reliefWriter;
    const std::string expected = arcWriter.getGCodeToArc(path.geometry.get(), millingParam(), true);
    EXPECT_EQ(reliefWriter.getGCodeReliefToArc(path.geometry.get(), millingParam(), true),
              expected);
    // Equal text is not enough, because the job's next toolpath starts from the height and feed
    // left here.
    EXPECT_EQ(reliefWriter.currentZ, arcWriter.currentZ);
    EXPECT_EQ(reliefWriter.lastFeed, arcWriter.lastFeed);
}

} // namespace

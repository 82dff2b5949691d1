// The tangential knife writer: the C axis turned before each point, lifts
// and travels compared on the 0.01 grid, and the state a job carries over.
#include "tests/support/ProgramMoveLines.h"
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

constexpr bool knifeCut = false;
constexpr bool knifeRapid = true;

// One vertex of a test path. With the defaults, a point given only as position and angle is
// reached by a cutting move and carries no lift mark.
struct KnifePoint
{
    glm::vec3 position;
    double angle;
    bool rapid = false;
    bool lift = false;
};

// Builds the geometry from positions, travel flags and lift marks, then appends one angle per
// point in the same order. The writer reads the angles by vertex, so this list has to stay as long
// as the point list.
std::unique_ptr<GCodeGeometry> knifePath(const std::vector<KnifePoint>& points)
{
    std::vector<brenwick::test::PathVertexSpec> spec;
    for (const KnifePoint& p : points)
        spec.push_back({p.position, p.rapid, p.lift});
    auto path = makeToolpath(spec);
    for (const KnifePoint& p : points)
        path->vertexValues.push_back(p.angle);
    return path;
}

// One writer serves both calls, because the second half of the test depends on the tool, spindle
// and height that the first call leaves behind.
TEST(KnifeWriter, TurnsTheKnifeBeforeEachMoveAndTravelsLifted)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    // The braces must come out literally in the comment line; a name used as a format pattern
    // would lose them.
    param.toolName = "Knife {0}";
    const auto path = knifePath({{{0, 0, -1}, 0.0},
                                 {{10, 0, -1}, 0.004}, // same angle at 0.01
                                 {{10, 5, -1}, 90.0},
                                 {{10, 5, 2}, 90.0, knifeRapid},      // rise in place
                                 {{20, 5.001f, 2}, 90.0, knifeRapid}, // Y equal at 0.01
                                 {{20, 5, -1}, 180.0},
                                 {{25, 5, -1}, 180.0, false, true}}); // marked lift
    // The comparison is exact, blank lines included. X10 restates F1500 because the plunge before
    // it set F300, while C90 needs no F since 1500 is then in force. The 0.004 degree change
    // rounds to 0.00 and writes no turn.
    const Lines expected = {
        // A turn with no feed in force (the job's first, one after a
        // travel) states the cutting feed.
        "",         "; T1-Knife {0}", "",      "T1 M6",       "G1 C0 F1500",   "G0 Z15",
        "G0 X0 Y0", "S12000 M3",      "G0 Z5", "G1 Z-1 F300", "G1 X10 F1500",  "G1 C90",
        "G1 Y5",    "G0 Z2",          "G0 Z5", "G0 X20",      "G1 C180 F1500", "G1 Y5 Z-1",
        "G0 Z5",    "G1 X25 Z-1",     "G0 Z5"};
    EXPECT_EQ(lines(writer.getGCodeTangentialCut(path.get(), param, false)), expected);
    EXPECT_EQ(writer.currentZ, 5.0f);

    // The next toolpath of the same tool states its first angle again, even
    // where the knife already stands, and rises from the start height the
    // first one ended at before it travels; the last toolpath ends at safe
    // height.
    const auto next = knifePath({{{25, 5, -1}, 180.0}});
    // Neither T1 M6 nor S12000 M3 appears, because the writer still holds both from the first
    // call. The final argument is now true, so the program closes at Z15 instead of Z5.
    const Lines expectedNext = {"G1 C180", "G0 Z15", "G0 X25 Y5", "G0 Z5", "G1 Z-1 F300", "G0 Z15"};
    EXPECT_EQ(lines(writer.getGCodeTangentialCut(next.get(), param, true)), expectedNext);
    EXPECT_EQ(writer.currentZ, 15.0f);
}

TEST(KnifeWriter, DeepPlungeApproachesAtTheFixedFeedFirst)
{
    struct Case
    {
        float stepDown;
        Lines plunge;
    };
    // Both cases drop 6 units, from Z5 to Z-1. With a step of 2 the move splits at Z3, F1000 above
    // and F300 below; with a step of 3 the whole drop is one move at F300.
    const std::vector<Case> cases = {
        {2.0f, {"G1 Z3 F1000", "G1 Z-1 F300"}},
        {3.0f, {"G1 Z-1 F300"}},
    };
    for (const Case& c : cases) {
        GCodeGenerator writer;
        // Presetting the tool and spindle keeps the tool change and spindle start out of the
        // program, which the fixed offsets below rely on.
        writer.lastToolNumber = 1;
        writer.lastSpindle = 12000.0f;
        ContourParam param = millingParam();
        param.stepDown = c.stepDown;
        const auto path = knifePath({{{0, 0, 5}, 0.0}, {{0, 0, -1}, 0.0}});
        const Lines all = lines(writer.getGCodeTangentialCut(path.get(), param, false));
        // Skips the four opening lines (turn, safe height, XY travel, start height) and the
        // closing retract, leaving just the plunge. Another line in the opening would shift this
        // window.
        EXPECT_EQ(Lines(all.begin() + 4, all.end() - 1), c.plunge) << c.stepDown;
    }
}

// The travel to X8 runs at Z-1, the depth set by endDepth, so it is written as a G1 at that depth
// with no retract. The cut after it writes Y3 alone, since X already stands at 8 where the link
// ended.
TEST(KnifeWriter, FloorLinkKeepsTheKnifeDownAndTheNextMoveComparesWithItsEnd)
{
    GCodeGenerator writer;
    writer.lastToolNumber = 1;
    writer.lastSpindle = 12000.0f;
    ContourParam param = millingParam();
    param.tabHeight = 0.0f;
    param.endDepth = 1.0f;
    const auto path = knifePath({{{0, 0, -1}, 0.0},
                                 {{4, 0, -1}, 0.0},
                                 {{8, 0, -1}, 0.0, knifeRapid},
                                 {{8, 3, -1}, 0.0},
                                 {{8, 3, -2}, 0.0, knifeRapid}}); // lower in place: nothing
    // The trailing space in "G1 X8 Y0 " is part of the expected text, as lines are compared
    // character for character.
    const Lines expected = {"G1 C0 F1500", "G0 Z15",    "G0 X0 Y0", "G0 Z5", "G1 Z-1 F300",
                            "G1 X4 F1500", "G1 X8 Y0 ", "G1 Y3",    "G0 Z5"};
    EXPECT_EQ(lines(writer.getGCodeTangentialCut(path.get(), param, false)), expected);
}

// The knife goes to X1 Y2 first and turns to 45 there, before travelling to the path's own first
// point. That point lies at Z5, the start height, so no plunge follows. lastSpindle is left unset
// so that a spindle start would show up both in the lines and in the final check.
TEST(KnifeWriter, StartPositionWritesNoSpindleStart)
{
    GCodeGenerator writer;
    writer.lastToolNumber = 1;
    ContourParam param = millingParam();
    param.enableStartPosition = true;
    param.startX = 1.0f;
    param.startY = 2.0f;
    param.coolant = true;
    const auto path = knifePath({{{3, 4, 5}, 45.0}});
    // The retract at the single point is also the closing one: one line.
    const Lines expected = {"M7", "G0 Z15", "G0 X1 Y2", "G1 C45 F1500", "G0 X3 Y4", "G0 Z5", "M9"};
    EXPECT_EQ(lines(writer.getGCodeTangentialCut(path.get(), param, false)), expected);
    EXPECT_EQ(writer.lastSpindle, 0.0f);
}

TEST(KnifeWriter, ToolNamesStayOnTheCommentLine)
{
    // A line break in a name has to become a space; otherwise "G0 Z-40" would stand on its own
    // line and be run as a move.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Blade {1} {}", "; T1-Blade {1} {}"},
        {"Blade\nG0 Z-40", "; T1-Blade G0 Z-40"},
    };
    for (const auto& [name, comment] : cases) {
        GCodeGenerator writer;
        ContourParam param = millingParam();
        param.toolName = name;
        // With no points, just the tool change and the closing retract remain: no turn, travel or
        // spindle start.
        const auto empty = knifePath({});
        const Lines expected = {"", comment, "", "T1 M6", "G0 Z5"};
        EXPECT_EQ(lines(writer.getGCodeTangentialCut(empty.get(), param, false)), expected);
    }
}

// Burning moves take S from spindleSpeed and F from feedRate, and S0 is written before the travel
// and again at the end. The second call opens directly with its travel, which shows that the laser
// mode set by the first one is remembered.
TEST(KnifeWriter, LaserToolWritesLaserModeOnceAndEndsDark)
{
    GCodeGenerator writer;
    ContourParam laser = millingParam();
    laser.toolType = -1;
    laser.spindleSpeed = 30.0f;
    laser.feedRate = 900.0f;
    const auto path = knifePath(
        {{{0, 0, 0}, 0.0}, {{1, 0, 0}, 0.0}, {{4, 4, 0}, 0.0, knifeRapid}, {{5, 4, 0}, 0.0}});
    path->vertexValues.clear(); // the laser branch reads no angles or marks
    path->vertexCodes.clear();
    const Lines expected = {"M321",  "G0 Z0",    "S0",
                            "M3",    "G0 X0 Y0", "G1 X1 Y0 S30 F900",
                            "G1 S0", "G0 X4 Y4", "G1 X5 Y4 S30 F900",
                            "G1 S0"};
    EXPECT_EQ(lines(writer.getGCodeTangentialCut(path.get(), laser, true)), expected);
    const Lines again = lines(writer.getGCodeTangentialCut(path.get(), laser, true));
    EXPECT_EQ(again.front(), "G0 X0 Y0");
}

TEST(KnifeWriter, ShortSideListsAreRefusedBeforeAnythingChanges)
{
    struct Case
    {
        int dropped; // 0 colours, 1 marks, 2 angles
        const char* listName;
    };
    const std::vector<Case> cases = {{0, "colour"}, {1, "retract-mark"}, {2, "knife-angle"}};
    for (const Case& c : cases) {
        GCodeGenerator writer;
        // Differs from the job's tool 1, so a tool change begun before the length check would show
        // in the final comparison.
        writer.lastToolNumber = 4;
        const auto path = knifePath({{{0, 0, -1}, 0.0}, {{5, 0, -1}, 10.0}});
        if (c.dropped == 0)
            path->color.data.pop_back();
        else if (c.dropped == 1)
            path->vertexCodes.pop_back();
        else
            path->vertexValues.pop_back();
        try {
            writer.getGCodeTangentialCut(path.get(), millingParam(), false);
            // Records the failure without leaving the block, so the tool number is still checked
            // afterwards.
            ADD_FAILURE() << "no error for a short " << c.listName << " list";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.listName), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(writer.lastToolNumber, 4);
    }
}

} // namespace

namespace {

// The first line of `program` that feeds ("G1", "G2", "G3") while no F word
// has been written yet; empty when every feed move has a feed in force.
// Comments (the tool's name) hold no words.
std::string feedMoveBeforeAnyFeed(const Lines& program)
{
    // One motion per program line, so the same index serves both lists.
    const std::vector<gcode::LineMotionReader::Motion> motions =
        brenwick::test::programLineMotions(program);
    for (std::size_t k = 0; k < program.size(); ++k) {
        const std::string& line = program[k];
        // Must come before the search for F, or a tool name containing that letter would count as
        // a feed.
        if (line.rfind(";", 0) == 0)
            continue;
        const bool feeds = motions[k] == gcode::LineMotionReader::Motion::Feed ||
                           motions[k] == gcode::LineMotionReader::Motion::Arc;
        if (line.find('F') != std::string::npos)
            return {};
        if (feeds)
            return line;
    }
    return {};
}

TEST(KnifeFirstFeed, NoKnifeTurnOrCutBeforeTheFeedIsInForce)
{
    struct Case
    {
        const char* name;
        bool startPosition;
        std::vector<KnifePoint> points;
    };
    // Each case reaches its first turn or cut by another route. Points at Z5 need no plunge, so no
    // F300 line can supply the feed for the turn that follows.
    const std::vector<Case> cases = {
        {"plunge into the first point", false, {{{0, 0, -1}, 30.0}, {{10, 0, -1}, 30.0}}},
        {"first point at the start height",
         false,
         {{{0, 0, 5}, 0.0}, {{0, 0, 5}, 90.0}, {{0, 8, 5}, 90.0}}},
        {"from the start position", true, {{{3, 4, 5}, 45.0}, {{6, 4, 5}, 0.0}}},
        {"a travel first", false, {{{0, 0, 5}, 0.0, knifeRapid}, {{4, 0, 5}, 10.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh writer for each case, so no feed carries over from the one before.
        GCodeGenerator writer;
        ContourParam param = millingParam();
        param.enableStartPosition = c.startPosition;
        const auto path = knifePath(c.points);
        const Lines program = lines(writer.getGCodeTangentialCut(path.get(), param, true));
        EXPECT_EQ(feedMoveBeforeAnyFeed(program), "");
    }
}

} // namespace

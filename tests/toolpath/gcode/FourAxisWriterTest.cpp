// The four-axis writer: rotary toolpaths as X, Z and A words, thinned
// before they are written, and its line tools.
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/FourAxisLines.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using brenwick::test::millingParam;
using Lines = std::vector<std::string>;

// Builds small rotary toolpaths in memory, has GCodeGenerator turn them into program text, and
// compares the lines and the state left in the writer with expected values. Vertex specs become a
// GCodeGeometry in rotaryPath; the text is split by lines() and, where the opening and closing do
// not matter, cut down by collected(). Other tests feed text straight to the line tools, without a
// toolpath. A writer's tool number and laser mode decide what its next program opens with, so
// tests that depend on them set them before the call.
struct RotaryVertexSpec
{
    // Y and Z together give the distance from the rotary axis, written as Z: (10, 12.5, 0) and
    // (12, 0, 12.5) both lie 12.5 from it.
    glm::vec3 position;
    int32_t angle = 0; // thousandths of a degree
    bool rapid = false;
    // 1 makes the written Z negative, whatever the sign of position.z.
    int32_t side = 0;
    double factor = 1.0;
};

// Fills five parallel lists, one entry per vertex in each, as the writer refuses side lists that
// are too short. The caller owns the geometry and must keep it while the writer reads it.
std::unique_ptr<GCodeGeometry> rotaryPath(const std::vector<RotaryVertexSpec>& vertices)
{
    auto geometry = std::make_unique<GCodeGeometry>();
    for (const RotaryVertexSpec& v : vertices) {
        geometry->position.data.push_back(v.position);
        // The kind of move travels as a colour: red for a rapid, blue for a cutting move.
        geometry->color.data.push_back(v.rapid ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1));
        geometry->vertexCodes.push_back(v.angle);
        geometry->vertexFlags.push_back(v.side);
        geometry->vertexValues.push_back(v.factor);
    }
    return geometry;
}

// A workpiece 20 across the axis both ways: clear at Y = 14.14 + 5.
const glm::AABB rotaryBox(glm::vec3(0, -10, -10), glm::vec3(50, 10, 10));

// The collected lines: what follows the first vertex's plunge, up to the
// closing rapid to the safe height.
Lines collected(const Lines& text)
{
    Lines result;
    bool inside = false;
    for (const std::string& line : text) {
        // The closing line has no trailing space, while the toolpath's own lines end in one, so a
        // toolpath rapid to the same height would not stop the scan. This relies on a safe height
        // written as Z15.
        if (inside && line == "G0 Z15")
            break;
        if (inside)
            result.push_back(line);
        // Tested after the copy, so the plunge itself is left out; later lines at the plunge feed,
        // such as "G1 Z10 F300 ", are copied because inside is already set.
        if (line.rfind("G1 Z", 0) == 0 && line.find(" F300") != std::string::npos && !inside)
            inside = true;
    }
    return result;
}

TEST(FourAxisWriter, RotaryToolpathGolden)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.coolant = true;
    const auto path = rotaryPath({
        {{10, 12.5f, 0}, 0},
        {{10, 12.5f, 0}, 90000},                // turn only: F from the feed
        {{10, 10, 0}, 90000},                   // height only: the plunge feed
        {{12, 10, 0}, 90000, false, 0, 0.5},    // scaled feed
        {{12, 0, 12.5f}, 33340, false, 1, 0.5}, // side flag: Z negative
        {{14, 20, 0}, 33340, true},             // rapid: up, then across; no F
    });
    // Unchanged words are left out: the side-flag vertex keeps the factor 0.5, so F750 (1500 *
    // 0.5) stays in force and is not repeated.
    const Lines expected = {"",
                            "; T1-Flat 3",
                            "",
                            "T1 M6",
                            "M7",
                            "G92.4 A0 R0",
                            "G0 Z15",
                            "S12000 M3",
                            "G0 X10",
                            "G0 Y0",
                            "G0 A0",
                            "G1 Z12.5 F300",
                            "G1 A90 F1500 ",
                            "G1 Z10 F300 ",
                            "G1 X12 F750 ",
                            "G1 Z-12.5 A33.34 ",
                            "G0 Z20 ",
                            "G0 X14 ",
                            "G0 Z15",
                            "G0 Y19.14",
                            "M9"};
    EXPECT_EQ(lines(writer.getGCodeForAaxis(path.get(), param, true, rotaryBox)), expected);
    EXPECT_EQ(writer.currentZ, 15.0f);
    EXPECT_EQ(writer.lastX, 14.0f);
    // The writer keeps the last vertex's Y, not the closing Y19.14, and the unscaled feed 1500,
    // not the 750 last written.
    EXPECT_EQ(writer.lastY, 20.0f);
    EXPECT_EQ(writer.lastFeed, 1500.0f);
    EXPECT_EQ(writer.lastSpindle, 12000.0f);
}

// With tool 1 already loaded and the third argument false, no tool comment, T1 M6 or G92.4 line
// appears. Leaving laser mode writes M5 and M322 ahead of the first move.
TEST(FourAxisWriter, SameToolLeavesLaserModeWithoutAToolChange)
{
    GCodeGenerator writer;
    writer.lastToolNumber = 1;
    writer.laserMode = true;
    const auto path = rotaryPath({{{3, 0, -4}, 1500, false, 1}});
    const Lines expected = {"M5",    "M322",    "G0 Z15",      "S12000 M3", "G0 X3",
                            "G0 Y0", "G0 A1.5", "G1 Z-4 F300", "G0 Z15",    "G0 Y5"};
    // The empty box adds no reach: the safe height stays 15 and the closing Y is 0 + 5.
    EXPECT_EQ(lines(writer.getGCodeForAaxis(path.get(), millingParam(), false, glm::AABB())),
              expected);
    EXPECT_FALSE(writer.laserMode);
}

// Without a vertex there is nothing to approach, so the spindle start and the plunge are left out.
// The closing rapids and M9 still come, since the opening has switched the coolant on.
TEST(FourAxisWriter, EmptyToolpathWritesOpeningAndClosingOnly)
{
    GCodeGenerator writer;
    ContourParam param = millingParam();
    param.coolant = true;
    GCodeGeometry empty;
    const Lines expected = {"",       "; T1-Flat 3", "",  "T1 M6", "M7", "G92.4 A0 R0",
                            "G0 Z15", "G0 Y19.14",   "M9"};
    EXPECT_EQ(lines(writer.getGCodeForAaxis(&empty, param, true, rotaryBox)), expected);
}

// A fed turn in place is never taken up by a rapid that follows it at the
// same X and height: the rapid would turn through the stock being cut.
TEST(FourAxisWriter, FedTurnIsNotFoldedIntoTheRapidAfterIt)
{
    // The rapid to 120 degrees shares X 10 and the distance 12.5 with the fed turn before it, so
    // position alone cannot part the two; the kind of move has to.
    const auto path = rotaryPath({
        {{10, 12.5f, 0}, 0},
        {{10, 12.5f, 0}, 30000},
        {{10, 12.5f, 0}, 60000},
        {{10, 12.5f, 0}, 90000},
        {{10, 12.5f, 0}, 120000, true},
        {{10, 20, 0}, 120000, true},
        {{12, 20, 0}, 120000, true},
        {{12, 12.5f, 0}, 120000},
    });
    GCodeGenerator writer;
    const Lines text = lines(writer.getGCodeForAaxis(path.get(), millingParam(), true, rotaryBox));
    const Lines body = collected(text);
    const auto fedTo90 = std::find_if(body.begin(), body.end(), [](const std::string& line) {
        return line.rfind("G1 ", 0) == 0 && line.find("A90 ") != std::string::npos;
    });
    EXPECT_NE(fedTo90, body.end()) << testing::PrintToString(body);
    // A failed EXPECT_NE does not end the test, so the loop also stops at the end of the body. A
    // G0 ahead of A90 would mean that part of the turn ran as a rapid.
    for (auto it = body.begin(); it != fedTo90 && it != body.end(); ++it)
        EXPECT_NE(it->rfind("G0 ", 0), 0u) << *it;
}

// Z is the distance from the axis: a safe height inside the work's reach
// (0 is the default) would run the approach and the closing rapids through
// it, so they rise to the box's farthest corner (14.14, up to 14.15).
TEST(FourAxisWriter, ApproachAndRetractClearTheWorkWhateverTheSafeHeight)
{
    struct Case
    {
        float safeZ;
        const char* written;
    };
    // The corner lies at sqrt(10 * 10 + 10 * 10) = 14.142. Rounded to the nearest hundredth it
    // would be 14.14, just inside the corner, hence the rounding up to 14.15.
    for (const Case c :
         {Case{0.0f, "G0 Z14.15"}, Case{10.0f, "G0 Z14.15"}, Case{15.0f, "G0 Z15"}}) {
        SCOPED_TRACE(c.safeZ);
        ContourParam param = millingParam();
        param.safeZ = c.safeZ;
        const auto path = rotaryPath({{{3, 0, 12}, 0}, {{4, 0, 12}, 0}});
        GCodeGenerator writer;
        const Lines text = lines(writer.getGCodeForAaxis(path.get(), param, true, rotaryBox));
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(std::count(text.begin(), text.end(), std::string(c.written)), 2) << c.written;
        // Coolant is off here, so the program ends with the Z rapid and then the Y rapid, with no
        // M9 after them.
        EXPECT_EQ(text[text.size() - 2], c.written);
    }
    // Without a box nothing is known to clear: the safe height as given.
    ContourParam param = millingParam();
    param.safeZ = 0.0f;
    const auto path = rotaryPath({{{3, 0, 12}, 0}});
    GCodeGenerator writer;
    const Lines text = lines(writer.getGCodeForAaxis(path.get(), param, true, glm::AABB()));
    EXPECT_EQ(std::count(text.begin(), text.end(), std::string("G0 Z0")), 2);
}

// A turn in place at one X and distance keeps its first two and last two
// vertices and the whole turns between them.
TEST(FourAxisWriter, TurnInPlaceKeepsEndsAndWholeTurns)
{
    std::vector<RotaryVertexSpec> turn;
    for (int32_t degrees = 0; degrees <= 720; degrees += 30)
        turn.push_back({{10, 12.5f, 0}, degrees * 1000});
    const auto path = rotaryPath(turn);
    GCodeGenerator writer;
    const Lines text = lines(writer.getGCodeForAaxis(path.get(), millingParam(), true, rotaryBox));
    // 0 and 30 are the first two vertices, 690 and 720 the last two, and 360 is the whole turn
    // between. A0 is reached in the approach, before the collected lines begin.
    const Lines expected = {"G1 A30 F1500 ", "G1 A360 ", "G1 A690 ", "G1 A720 "};
    EXPECT_EQ(collected(text), expected);
}

// The laser flag and the tool number are checked after the refusal because both would have changed
// had the opening been worked out first.
TEST(FourAxisWriter, ShortSideListsAreRefusedBeforeWriting)
{
    struct Case
    {
        const char* list;
        void (*shorten)(GCodeGeometry&);
    };
    const std::vector<Case> cases = {
        {"colour", [](GCodeGeometry& g) { g.color.data.pop_back(); }},
        {"angle", [](GCodeGeometry& g) { g.vertexCodes.pop_back(); }},
        {"side flag", [](GCodeGeometry& g) { g.vertexFlags.pop_back(); }},
        {"feed factor", [](GCodeGeometry& g) { g.vertexValues.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Two vertices, so that dropping one entry leaves a list of one. With a single vertex the
        // list would become empty, which is accepted for side flags and feed factors.
        auto path = rotaryPath({{{0, 5, 0}, 0}, {{1, 5, 0}, 0}});
        c.shorten(*path);
        GCodeGenerator writer;
        writer.laserMode = true;
        try {
            writer.getGCodeForAaxis(path.get(), millingParam(), true, rotaryBox);
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.list), std::string::npos) << error.what();
        }
        EXPECT_TRUE(writer.laserMode);
        EXPECT_EQ(writer.lastToolNumber, -1);
    }
    // Empty side flags and feed factors count as all 0 and all 1.
    auto plain = rotaryPath({{{0, 5, 0}, 0}, {{1, 5, 0}, 0}});
    plain->vertexFlags.clear();
    plain->vertexValues.clear();
    GCodeGenerator writer;
    const Lines text = lines(writer.getGCodeForAaxis(plain.get(), millingParam(), true, rotaryBox));
    EXPECT_EQ(collected(text), Lines{"G1 X1 F1500 "});
}

TEST(FourAxisWriter, LineToolsReadWordsAndSplitLines)
{
    // A newline after a separator is a piece of its own, two separators in a row give an empty
    // piece, and empty text gives one empty piece rather than none.
    EXPECT_EQ(gcode::splitLine("G1 X1 \n", ' '), (Lines{"G1", "X1", "\n"}));
    EXPECT_EQ(gcode::splitLine("a  b", ' '), (Lines{"a", "", "b"}));
    EXPECT_EQ(gcode::splitLine("", ' '), (Lines{""}));

    bool found = false;
    // The last argument picks the overload: a bool reports whether the word is there, a double is
    // the value returned when it is not. A miss also resets found, so an earlier true does not
    // linger.
    EXPECT_EQ(gcode::wordValue("G1 X12.5 Z-3 \n", ' ', 'Z', found), -3.0);
    EXPECT_TRUE(found);
    EXPECT_EQ(gcode::wordValue("G1 X12.5 \n", ' ', 'A', found), 0.0);
    EXPECT_FALSE(found);
    EXPECT_EQ(gcode::wordValue("G1 X12.5 \n", ' ', 'Z', 15.0), 15.0);
    EXPECT_EQ(gcode::wordValue("G1 X1e+16 \n", ' ', 'X', 0.0), 1e16);
    // A word that is present but unreadable or too large for a double throws; the fallback covers
    // absent words only.
    EXPECT_THROW(gcode::wordValue("G1 Xabc \n", ' ', 'X', 0.0), std::invalid_argument);
    EXPECT_THROW(gcode::wordValue("G1 X1e999 \n", ' ', 'X', 0.0), std::out_of_range);
}

TEST(FourAxisWriter, ThinningPasses)
{
    struct Case
    {
        const char* name;
        Lines in;
        // Heights are modal: lines with X alone take the last Z before them, and that height is
        // compared with this one.
        float safeZ;
        Lines out;
    };
    // Dropping X2 and X3 between X1 and X4 leaves the path unchanged, but X1, X3, X2 reverses at
    // X3, so losing that line would shorten the travel. Xq makes wordValue throw, yet here the
    // line is kept. Among the rapids, X2 A30 stays because Z16 follows it and no later line has an
    // A, so the turn would be lost; X3 Z16 can go, as X4 restates its X.
    const std::vector<Case> cases = {
        {"a run along X keeps its ends",
         {"G1 X1 \n", "G1 X2 \n", "G1 X3 \n", "G1 X4 \n"},
         15.0f,
         {"G1 X1 \n", "G1 X4 \n"}},
        {"a run that turns back stays",
         {"G1 X1 \n", "G1 X3 \n", "G1 X2 \n"},
         15.0f,
         {"G1 X1 \n", "G1 X3 \n", "G1 X2 \n"}},
        {"an unreadable X stays",
         {"G1 X1 \n", "G1 Xq \n", "G1 X3 \n"},
         15.0f,
         {"G1 X1 \n", "G1 Xq \n", "G1 X3 \n"}},
        {"short steps at the safe height go",
         {"G1 Z15 F300 \n", "G1 X1 \n", "G1 X1.5 \n", "G1 X2 \n", "G1 X2.5 \n"},
         15.0f,
         {"G1 Z15 F300 \n", "G1 X1 \n", "G1 X2.5 \n"}},
        {"a step that turns stays, and so do its neighbours",
         {"G1 Z15 F300 \n", "G1 X1 \n", "G1 X1.5 A3 \n", "G1 X2 \n", "G1 X2.5 \n"},
         15.0f,
         {"G1 Z15 F300 \n", "G1 X1 \n", "G1 X1.5 A3 \n", "G1 X2 \n", "G1 X2.5 \n"}},
        {"short steps below the safe height stay",
         {"G1 Z15 F300 \n", "G1 X1 \n", "G1 X1.5 A3 \n", "G1 X2 \n", "G1 X2.5 \n"},
         20.0f,
         {"G1 Z15 F300 \n", "G1 X1 \n", "G1 X1.5 A3 \n", "G1 X2 \n", "G1 X2.5 \n"}},
        {"rapids at the safe height",
         {"G0 Z15 \n", "G0 X1 \n", "G0 X2 \n", "G0 X3 Z16 \n", "G0 X4 \n", "G0 X5 \n"},
         15.0f,
         {"G0 Z15 \n", "G0 X1 \n", "G0 X4 \n", "G0 X5 \n"}},
        {"a rapid whose X or A the next one does not restate stays",
         {"G0 Z15 \n", "G0 X1 \n", "G0 X2 A30 \n", "G0 Z16 \n", "G0 X4 \n", "G0 X5 \n"},
         15.0f,
         {"G0 Z15 \n", "G0 X1 \n", "G0 X2 A30 \n", "G0 X4 \n", "G0 X5 \n"}},
        {"a low rapid keeps its neighbours",
         {"G0 Z15 \n", "G0 X1 \n", "G0 X2 Z3 \n", "G0 X3 \n", "G0 X4 \n"},
         15.0f,
         {"G0 Z15 \n", "G0 X1 \n", "G0 X2 Z3 \n", "G0 X3 \n", "G0 X4 \n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gcode::simplifyFourAxisLines(c.in, c.safeZ), c.out);
    }
}

TEST(FourAxisWriter, SimplifyLinesModes)
{
    // Mode 2 drops a middle line lying straight between its neighbours in Z and A. A20 is halfway
    // from A10 to A30, where Z would be 2; Z2.5 is off that line and stays.
    const Lines halfway = {"G1 Z1 A10 \n", "G1 Z2 A20 \n", "G1 Z3 A30 \n"};
    const Lines offCentre = {"G1 Z1 A10 \n", "G1 Z2.5 A20 \n", "G1 Z3 A30 \n"};
    EXPECT_EQ(gcode::simplifyLines(halfway, 2, 15.0f), (Lines{"G1 Z1 A10 \n", "G1 Z3 A30 \n"}));
    EXPECT_EQ(gcode::simplifyLines(offCentre, 2, 15.0f), offCentre);
    EXPECT_EQ(gcode::simplifyLines(halfway, 1, 15.0f), halfway);
    // An unknown mode number returns the lines unchanged instead of failing.
    EXPECT_EQ(gcode::simplifyLines(halfway, 7, 15.0f), halfway);
}

// Positions and distances that single precision cannot hold exactly (18.46
// is 18.459999084... as a float) are written on the 0.01 grid like every
// other writer's: no word carries more than two decimals.
TEST(FourAxisFixedDecimals, EveryWordHasAtMostTwoDecimals)
{
    GCodeGenerator writer;
    // Computed distances need the grid too: Y 1.11 with Z 3.37 lies 3.5481... from the axis, to be
    // written as 3.55.
    const auto path = rotaryPath({
        {{18.46f, 0, 7.13f}, 0},
        {{18.46f, 0, 3.37f}, 45130},
        {{21.07f, 1.11f, 3.37f}, 90270, false, 0, 0.37},
        {{23.93f, 0, -4.79f}, 133330, false, 1},
        {{26.17f, 9.87f, 0}, 180000, true},
    });
    ContourParam param = millingParam();
    param.safeZ = 12.34f;
    param.enableStartPosition = true;
    param.startX = 1.23f;
    param.startY = 4.56f;
    const std::string program = writer.getGCodeForAaxis(path.get(), param, true, rotaryBox);
    int words = 0;
    for (const std::string& line : lines(program)) {
        // Comments are skipped because the tool name in "; T1-Flat 3" would be read as an F word.
        if (line.empty() || line[0] == ';')
            continue;
        std::size_t at = 0;
        while ((at = line.find_first_of("XYZAF", at)) != std::string::npos) {
            // The opening lines have no space after their last word; find then returns npos, which
            // min turns into the line's length.
            const std::size_t end = std::min(line.find(' ', at), line.size());
            const std::string number = line.substr(at + 1, end - at - 1);
            const std::size_t point = number.find('.');
            EXPECT_TRUE(point == std::string::npos || number.size() - point - 1 <= 2) << line;
            ++words;
            at = end;
        }
    }
    // Without this, a program holding no words at all would pass.
    EXPECT_GT(words, 10) << program;
}

} // namespace

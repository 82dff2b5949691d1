// The G-code program reader: line rules, modal state, arcs, laser sections,
// rotary moves, placement on the stock, number text and failures.
#include "libcutsim/src/ProgramReader.h"
#include "tests/libcutsim/CncTestSupport.h"
#include "tests/support/TestData.h"

#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramRefusal.h"

#include <clocale>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

using cutsim::CNC;
using cutsim::CNCMove;
using cutsim::test::expectNear;
using cutsim::test::readText;

namespace {

std::string readFixture(const std::string& name)
{
    std::ifstream in(brenwick::test::dataPath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything a caller reads from a program, to prove a failed load changed
// nothing.
void expectSameProgram(const CNC& a, const CNC& b)
{
    EXPECT_EQ(a.sourceName, b.sourceName);
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (std::size_t i = 0; i < a.moves.size(); ++i) {
        EXPECT_EQ(a.moves[i].position, b.moves[i].position) << i;
        EXPECT_EQ(a.moves[i].command, b.moves[i].command) << i;
    }
    EXPECT_EQ(a.tools.size(), b.tools.size());
    EXPECT_EQ(a.toolIndex, b.toolIndex);
    EXPECT_EQ(a.stockMax, b.stockMax);
    EXPECT_EQ(a.hasStockBounds, b.hasStockBounds);
    EXPECT_EQ(a.toolpathMin, b.toolpathMin);
    EXPECT_EQ(a.fourAxis, b.fourAxis);
}

} // namespace

TEST(CncReader, DefaultProgramIsEmptyWithEmptyBoxes)
{
    const CNC program;
    EXPECT_TRUE(program.moves.empty());
    EXPECT_FALSE(program.hasToolpathBounds);
    EXPECT_FALSE(program.hasStockBounds);
    EXPECT_GT(program.toolpathMin.x, program.toolpathMax.x);
    EXPECT_GT(program.stockMin.z, program.stockMax.z);
}

TEST(CncReader, ThumbnailTailIsNeverRead)
{
    const std::string body = "G0 X1 Y2\nG1 Z-1\nG1 X5\n";
    const std::string tail = ";(thumbnail_image_begin)\n;iVBORw0KGgo G1 X99 Y99\n"
                             "G1 X-1 Y-\n;(thumbnail_image_end)\nG1 X77\n";
    const CNC plain = readText(body);
    const CNC withTail = readText(body + tail);
    ASSERT_EQ(withTail.moves.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(withTail.moves[i].position, plain.moves[i].position);
    EXPECT_EQ(withTail.toolpathMax, plain.toolpathMax);
}

TEST(CncReader, RelativeDistancesAndBareMotionWords)
{
    const CNC program = readText("G1 X0\nG91\nG1 X10\nG1 X10\nG0\n");
    ASSERT_EQ(program.moves.size(), 4u);
    EXPECT_FLOAT_EQ(program.moves[2].programPosition.x, 20.0f);
    // A bare G0 is a zero-length rapid at the current point.
    EXPECT_EQ(program.moves[3].command, "G0");
    EXPECT_EQ(program.moves[3].programPosition, program.moves[2].programPosition);
    EXPECT_EQ(program.moves[3].lineNumber, 5u);
}

TEST(CncReader, CoordinatesWithoutMotionWordFollowTheModalMotion)
{
    // Before any motion code the machine's own G0 is in force.
    const CNC before = readText("X5\nY3\n");
    ASSERT_EQ(before.moves.size(), 2u);
    EXPECT_EQ(before.moves[0].command, "G0");
    EXPECT_EQ(before.moves[1].command, "G0");
    EXPECT_FLOAT_EQ(before.moves[1].programPosition.y, 3.0f);

    const CNC after = readText("G1 X1\nX5\nM3 S1000\n");
    ASSERT_EQ(after.moves.size(), 2u);
    EXPECT_EQ(after.moves[1].command, "G1");
    EXPECT_FLOAT_EQ(after.moves[1].programPosition.x, 5.0f);
    EXPECT_EQ(after.moves[1].lineNumber, 2u);
}

// Relative moves can carry a finite word past the largest float: the line
// is refused by name rather than read as a move to infinity.
TEST(CncReader, APositionPastTheLargestFloatIsRefused)
{
    try {
        const std::string big = "3" + std::string(38, '0');
        readText("G91\nG1 X" + big + "\nG1 X" + big + "\n");
        ADD_FAILURE() << "read";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "G-code line 3: the position is not finite");
    }
}

TEST(CncReader, WordTestsFollowTheirBoundaries)
{
    // G01 is G1; G17 is no G1; comments vanish. A G right after a letter
    // is no G word, and that letter has no number: the line is refused.
    EXPECT_THROW(readText("G1 X1\nXG0 Y4\n"), std::invalid_argument);
    const CNC program = readText("G01 X1 (G0 X9)\nG17 X2 ; G0\nY4\nG3X2Y24I0J10\n");
    ASSERT_GE(program.moves.size(), 3u);
    EXPECT_EQ(program.moves[0].command, "G1");
    EXPECT_FLOAT_EQ(program.moves[0].programPosition.x, 1.0f);
    EXPECT_EQ(program.moves[1].command, "G1");
    EXPECT_EQ(program.moves[2].command, "G1");
    EXPECT_FLOAT_EQ(program.moves[2].programPosition.y, 4.0f);
    EXPECT_EQ(program.moves.back().command, "G3");
    EXPECT_GT(program.moves.size(), 4u);
}

TEST(CncReader, ClockwiseHalfCircleIn36Points)
{
    const CNC program = readText("G2 X10 Y0 I5 J0\n");
    ASSERT_EQ(program.moves.size(), 36u);
    for (const CNCMove& move : program.moves) {
        const glm::vec3& p = move.programPosition;
        EXPECT_NEAR(std::hypot(p.x - 5.0f, p.y), 5.0f, 1e-4f);
        EXPECT_GE(p.y, -1e-4f) << "a clockwise arc from (0, 0) about (5, 0) runs above";
        EXPECT_EQ(move.command, "G2");
    }
    expectNear(program.moves[17].programPosition, {5.0f, 5.0f, 0.0f}, 0.5f);
    EXPECT_EQ(program.moves.back().programPosition, glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST(CncReader, ArcCountsAndStraightFallbacks)
{
    struct Case
    {
        const char* text;
        std::size_t moves;
    };
    const Case cases[] = {
        {"G2 X0 Y0 I5\n", 72},              // full clockwise circle
        {"G3 X0 Y0 I5\n", 72},              // full counter-clockwise circle
        {"G2 X10 Y0 R5\n", 36},             // an R arc: the half circle
        {"G2 X0.000001 Y0 I0.000001\n", 1}, // radius too small: straight
        {"G18 G2 X10 Z0 I5 K0\n", 36},      // XZ plane
        {"G19 G3 Y10 Z0 J5 K0\n", 36},      // YZ plane
    };
    for (const Case& c : cases) {
        const CNC program = readText(c.text);
        EXPECT_EQ(program.moves.size(), c.moves) << c.text;
    }
    // In the XZ plane G2 runs counter-clockwise seen from +Y, so from (0, 0)
    // about (5, 0) in (X, Z) it passes below.
    const CNC xz = readText("G18 G2 X10 Z0 I5 K0\n");
    EXPECT_LT(xz.moves[17].programPosition.z, -4.0f);
    // A helix: the axial coordinate moves linearly.
    const CNC helix = readText("G2 X0 Y0 Z-6 I5\n");
    EXPECT_NEAR(helix.moves[35].programPosition.z, -3.0f, 1e-4f);
}

// An arc without its centre is refused at its line, in every plane, and a
// modal arc line without offsets too: drawn straight it would show a cut
// the machine never makes. The program read before stays as it was.
TEST(ArcWithoutCentre, LibcutsimReaderNamesTheLineAndTheWords)
{
    CNC program = readText("G1 X1 Y1\n");
    const CNC before = program;
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"G1 X1\nG2 X10 Y0\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G2 X1 Y1 I1\nX2 Y0\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G1 X1\nG2 Z-1\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G18\nG3 X1 Z1 J4\n", "G-code line 2: G2/G3 arcs require I/K or R"},
        {"G19 G2 Y1 Z1 I1\n", "G-code line 1: G2/G3 arcs require J/K or R"},
    };
    for (const Case& c : cases) {
        try {
            program.LoadContent(c.text, "arc.nc");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
        expectSameProgram(program, before);
    }
    EXPECT_EQ(readText("G2 X10 Y0 R5\n").moves.size(), 36u);
    EXPECT_EQ(readText("G2 X10 Y0 J0 I5\n").moves.size(), 36u);
}

// A bare G92 would have to guess between cancelling and shifting; it is
// refused at its line, and the named forms keep working.
TEST(BareG92, LibcutsimReaderRefusesItAndKeepsTheNamedForms)
{
    for (const char* text : {"G1 X10\nG92\nG1 X5\n", "G1 X10\nG92 F100 (no axis)\n"}) {
        try {
            readText(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(),
                         "G-code line 2: G92 needs an axis word (G92.1 cancels the offset)");
        }
    }
    const CNC program = readText("G1 X10\nG92 X0\nG1 X5\nG92.1\nG1 X5\n");
    ASSERT_EQ(program.moves.size(), 3u);
    EXPECT_EQ(program.moves[1].programPosition, glm::vec3(15.0f, 0.0f, 0.0f));
    EXPECT_EQ(program.moves[2].programPosition, glm::vec3(5.0f, 0.0f, 0.0f));
}

TEST(CncReader, LaserSectionsSwitchCommandPowerAndTool)
{
    const CNC program = readText("T4\nG1 X1\nM321\nG1 X2\nM3 S0.4\nG1 X3\nG1 X4 S7\nM5\nG1 X5\n"
                                 "M322\nG1 X6\n");
    ASSERT_EQ(program.moves.size(), 6u);
    const CNCMove& dark = program.moves[1];
    EXPECT_EQ(dark.command, "G0");
    EXPECT_EQ(dark.power, 0.0f);
    EXPECT_EQ(dark.toolNumber, 321);
    EXPECT_TRUE(dark.laserMode);
    EXPECT_FALSE(dark.laserOn);
    EXPECT_EQ(program.moves[2].command, "G1");
    EXPECT_EQ(program.moves[2].power, 1.0f); // no S on the move's own line
    EXPECT_TRUE(program.moves[2].laserOn);
    EXPECT_EQ(program.moves[3].power, 1.0f); // S7 clamped
    EXPECT_EQ(program.moves[4].command, "G0");
    EXPECT_EQ(program.moves[5].toolNumber, 4); // M322 restores the tool
    EXPECT_FALSE(program.moves[5].laserMode);

    ASSERT_EQ(program.toolIndex.count(321), 1u);
    const cutsim::CNCToolInfo& laser = program.tools[program.toolIndex.at(321)];
    EXPECT_EQ(laser.id, "M321");
    EXPECT_EQ(laser.name, "Laser");
    EXPECT_EQ(laser.type, "laser");
    EXPECT_EQ(laser.profileRadii, (std::vector<float>{0.2f, 0.2f}));
    EXPECT_EQ(laser.profileHeights, (std::vector<float>{0.0f, 10.0f}));

    // S clamps below too, and M300 or M321 do not switch the laser (M30
    // would end the program).
    const CNC second = readText("M321\nM321\nM300\nG1 X1 S-3\nM3\nG1 X2 S0.25\nM322\n");
    EXPECT_EQ(second.tools.size(), 1u);
    EXPECT_EQ(second.moves[0].command, "G0");
    EXPECT_EQ(second.moves[1].power, 0.25f);
}

TEST(CncReader, CutStartsMarkTheFirstCutOfEachTool)
{
    const CNC program = readText("T1\nG0 X1\nG1 X2\nG1 X3\nG0 X4\nG1 X5\nT2\nG1 X6\nT0\nG1 X7\n");
    std::vector<bool> starts;
    for (const CNCMove& move : program.moves)
        starts.push_back(move.cutStart);
    EXPECT_EQ(starts, (std::vector<bool>{false, true, false, false, true, true, false}));
}

TEST(CncReader, AWordMarksTheWholeToolpathRotary)
{
    const CNC program = readText(";@KSW|TOOLPATH_START|toolpath_number=1\nG1 X1\nG1 X2\n"
                                 ";@KSW|TOOLPATH_START|toolpath_number=2\nG1 X3\nG1 X4 A0\n");
    EXPECT_TRUE(program.fourAxis);
    EXPECT_TRUE(program.hasRotaryWords);
    std::vector<std::pair<int, bool>> seen;
    for (const CNCMove& move : program.moves)
        seen.emplace_back(move.toolpathNumber, move.rotaryToolpath);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(1, false));
    EXPECT_EQ(seen.back(), std::make_pair(2, true));
    for (std::size_t i = 0; i < program.moves.size(); ++i) {
        if (program.moves[i].toolpathNumber == 2) {
            EXPECT_TRUE(program.moves[i].rotaryToolpath) << i;
        }
    }
}

TEST(CncReader, RotaryMovesAreSplitIntoPieces)
{
    const std::string text = "T1\nG0 Y0 Z10 A0\nG1 A90\n";
    const CNC fresh = readText(text);
    // 90 degrees at radius 10: ceil(10 * pi / 2 / 0.15) = 105 pieces, plus
    // piece 0 repeating the previous end point.
    ASSERT_EQ(fresh.moves.size(), 1u + 106u);
    for (const CNCMove& move : fresh.moves)
        EXPECT_NEAR(std::hypot(move.programPosition.y, move.programPosition.z), 10.0f, 1e-3f);
    EXPECT_NEAR(fresh.moves.back().a, 90.0f, 1e-4f);
    expectNear(fresh.moves.back().programPosition, {0.0f, 10.0f, 0.0f}, 1e-3f);
    EXPECT_EQ(fresh.moves[1].programPosition, fresh.moves[0].programPosition);
    EXPECT_TRUE(fresh.moves[1].cutStart);
    EXPECT_FALSE(fresh.moves[2].cutStart);

    CNC inPlace;
    std::istringstream in(text);
    inPlace.ParseStream(in, "in place", 1);
    EXPECT_EQ(inPlace.moves.size(), 1u + 105u) << "the repeated start point is left out";
    EXPECT_TRUE(inPlace.moves[1].cutStart);
}

TEST(CncReader, StockLinesGiveTheStockBox)
{
    struct Case
    {
        const char* line;
        bool yUp;
        glm::vec3 max;
        bool cylinder;
    };
    const Case cases[] = {
        {";@KSW|STOCK|id=Cylinder|length=100|diameter=40", false, {100, 40, 40}, true},
        {";@KSW|STOCK|id=block|length=100|width=50|height=20", false, {100, 50, 20}, false},
        {"@KSW|STOCK|id=block|length=100|width=50|height=20", true, {100, 20, 50}, false},
        {";@KSW|STOCK|id=cylinder|length=100|width=50|height=20|diameter=0",
         false,
         {100, 50, 20},
         true},
        {";@KSW|STOCK|length=x|width=1e999|height=|diameter=4", false, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        cutsim::test::ReadOptions options;
        options.yUp = c.yUp;
        const CNC program = readText(std::string(c.line) + "\n", options);
        EXPECT_TRUE(program.hasStockBounds) << c.line;
        EXPECT_EQ(program.stockMin, glm::vec3(0.0f)) << c.line;
        EXPECT_EQ(program.stockMax, c.max) << c.line;
        EXPECT_EQ(program.cylinderStock, c.cylinder) << c.line;
    }
    cutsim::test::ReadOptions forced;
    forced.forceCylinderStock = true;
    EXPECT_TRUE(readText(";@KSW|STOCK|id=block|length=1\n", forced).cylinderStock);
}

TEST(CncReader, PlacementOnTheStock)
{
    const std::string stock = ";@KSW|STOCK|id=block|length=100|width=50|height=20\n";
    const std::string origin = ";@KSW|ORIGIN|x=-50|y=-25|z=-10\n";
    struct Case
    {
        std::string text;
        cutsim::test::ReadOptions options;
        glm::vec3 position;
    };
    cutsim::test::ReadOptions flip;
    flip.flipStock = true;
    const Case cases[] = {
        {stock + "G1 X10 Y5 Z0\n", {}, {10, 5, 20}},             // program zero on top
        {stock + origin + "G1 X10 Y5 Z0\n", {}, {10, 5, 0}},     // origin at the centre
        {stock + "G1 X10 Y5 Z-2\n", flip, {90, 5, 2}},           // turned about Y
        {stock + origin + "G1 X10 Y5 Z-2\n", flip, {-10, 5, 2}}, // turned about Y, origin
        {"G1 X10 Y5 Z-2\n", flip, {0, 0, 0}},                    // no stock: as unflipped
    };
    for (const Case& c : cases) {
        const CNC program = readText(c.text, c.options);
        ASSERT_EQ(program.moves.size(), 1u) << c.text;
        EXPECT_EQ(program.moves[0].position, c.position) << c.text;
        const float programZ = c.text.find("Z0") != std::string::npos ? 0.0f : -2.0f;
        EXPECT_EQ(program.moves[0].programPosition, glm::vec3(10, 5, programZ)) << c.text;
    }
}

TEST(CncReader, WithoutStockTheToolpathMinimumGoesToTheOrigin)
{
    const CNC program = readText("G0 X-5 Y7 Z3\nG1 X15 Y-3 Z-2\n");
    EXPECT_EQ(program.toolpathMin, glm::vec3(-5, -3, -2));
    EXPECT_EQ(program.toolpathMax, glm::vec3(15, 7, 3));
    EXPECT_EQ(program.moves[0].position, glm::vec3(0, 10, 5));
    EXPECT_EQ(program.moves[1].position, glm::vec3(20, 0, 0));

    cutsim::test::ReadOptions up;
    up.yUp = true;
    const CNC yUp = readText("G0 X-5 Y7 Z3\nG1 X15 Y-3 Z-2\n", up);
    EXPECT_EQ(yUp.toolpathMin, glm::vec3(-5, -2, -3));
    EXPECT_EQ(yUp.moves[0].position, glm::vec3(0, 5, 10));
}

TEST(CncReader, HeaderValuesLoseTheCarriageReturnOfCrlfFiles)
{
    const CNC program = readText(";@KSW|STOCK|length=10|diameter=4|id=cylinder\r\n"
                                 ";@KSW|TOOL|number=1|type=laser\r\n"
                                 ";@KSW|ORIGIN|x=1|y=2|z=3\r\nG1 X1\r\n");
    EXPECT_TRUE(program.cylinderStock);
    ASSERT_EQ(program.tools.size(), 1u);
    EXPECT_EQ(program.tools[0].type, "laser");
    EXPECT_EQ(program.origin, glm::vec3(1, 2, 3));
    EXPECT_EQ(program.moves.size(), 1u);
}

TEST(CncReader, NumbersAreReadInTheCLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    const CNC program = readText(";@KSW|STOCK|length=12.5|width=3.25|height=1.5\nG1 X12.5 Y0.75\n"
                                 "(T1 D=6.35 FL=12.5)\n");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(program.stockMax, glm::vec3(12.5f, 3.25f, 1.5f));
    EXPECT_FLOAT_EQ(program.moves[0].programPosition.x, 12.5f);
    EXPECT_FLOAT_EQ(program.moves[0].programPosition.y, 0.75f);
    ASSERT_EQ(program.tools.size(), 1u);
    EXPECT_FLOAT_EQ(program.tools[0].diameter, 6.35f);
}

TEST(CncReader, MalformedNumbersNameTheLineAndChangeNothing)
{
    CNC program = readText(";@KSW|STOCK|length=10|width=5|height=2\nT1\nG1 X1 Y1\n");
    const CNC before = program;
    struct Case
    {
        const char* text;
        const char* message;
        bool outOfRange;
    };
    const std::string huge(400, '9');
    const std::string hugeLine = "G1 X" + huge + "\n";
    const Case cases[] = {
        {"G0 X1\nG1 Z-1\nG1 X-\n", "G-code line 3: malformed number after 'X'", false},
        {"G1 Y.\n", "G-code line 1: malformed number after 'Y'", false},
        {"G1 X1\n\nG1 Y+-2\n", "G-code line 3: malformed number after 'Y'", false},
        {hugeLine.c_str(), "G-code line 1: number out of range after 'X'", true},
        {"T99999999999\n", "G-code line 1: number out of range after 'T'", true},
        {"G1 X1\nG99999999999 X2\n", "G-code line 2: number out of range after 'G'", true},
        {";@KSW|TOOL|number=abc\n", "G-code line 1: malformed number after 'number='", false},
        {";@KSW|TOOLPATH_START|toolpath_number=x1\n",
         "G-code line 1: malformed number after 'toolpath_number='", false},
        {"(T2 D=- FL=3)\n", "G-code line 1: malformed number after 'D='", false},
        {"(T99999999999 D=3)\n", "G-code line 1: number out of range after 'T'", true},
    };
    for (const Case& c : cases) {
        try {
            program.LoadContent(c.text, "bad.nc");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange) << c.text;
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange) << c.text;
            EXPECT_STREQ(e.what(), c.message);
        }
        expectSameProgram(program, before);
    }
    // Header floats never fail: too large or not finite gives 0.
    const CNC header = readText(";@KSW|ORIGIN|x=" + huge + "|y=inf|z=nan\n");
    EXPECT_EQ(header.origin, glm::vec3(0.0f));
    EXPECT_TRUE(header.hasOrigin);
}

TEST(CncReader, PieceCapsBoundArcsRotaryMovesAndPrograms)
{
    // A huge radius asks for ~10^31 pieces: the line gets the cap.
    const std::string far = "I1000000000000000000000000000000";
    const CNC wide = readText("G2 X0 Y0 " + far + "\nG2 X0 Y0 " + far + "\n");
    EXPECT_EQ(wide.moves.size(), 2 * CNC::kMaxPiecesPerLine);

    // A long rotary move likewise, where its travel asks for more.
    const CNC turn = readText("T1\nG1 Y0 Z10 A0\nG1 X1000000000 A3600\n");
    EXPECT_EQ(turn.moves.size(), 1u + CNC::kMaxPiecesPerLine + 1u);
    // A turn past what a line may turn is said at its line, not cut coarser.
    try {
        readText("T1\nG1 Y0 Z10 A0\nG1 X1000000000 A3600000\n");
        ADD_FAILURE() << "no refusal";
    } catch (const cutsim::ProgramRefusal& e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_EQ(e.reason(), cutsim::longTurnRefusal(3600000.0));
    }

    // The program limit, exercised with a small one.
    cutsim::MoveLimits limits;
    limits.piecesPerLine = 100;
    limits.moves = 250;
    const auto read = [&](const std::string& text) {
        CNC program;
        std::istringstream in(text);
        cutsim::readProgram(in, program, 0, limits);
        return program;
    };
    EXPECT_EQ(read("G2 X0 Y0 I5\nG2 X0 Y0 I50\n").moves.size(), 172u);
    try {
        read("G2 X0 Y0 I50\nG2 X0 Y0 I50\nG2 X0 Y0 I50\n");
        ADD_FAILURE() << "no length error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "G-code has too many moves to simulate (more than 250)");
    }
    EXPECT_THROW(read("T1\nG1 Y0 Z10 A0\nG1 A720\nG1 A0\nG1 A720\n"), std::length_error);
}

TEST(CncReader, FileRoad)
{
    CNC program = readText("G1 X1\n");
    const CNC before = program;
    const std::string missing = "/nonexistent/folder/job.nc";
    try {
        program.LoadFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "failed to open CNC file: " + missing);
    }
    expectSameProgram(program, before);
    EXPECT_THROW(CNC(missing, false, false, false), std::runtime_error);

    // The file constructor clears a preset fourAxis; the text one keeps it.
    const std::string path = brenwick::test::dataPath("simulation/handwritten-crlf.nc");
    const CNC fromFile(path, false, false, true);
    EXPECT_FALSE(fromFile.fourAxis);
    EXPECT_EQ(fromFile.sourceName, path);
    cutsim::test::ReadOptions preset;
    preset.fourAxis = true;
    EXPECT_TRUE(readText("G1 X1\n", preset).fourAxis);
}

TEST(CncReader, HandWrittenFixtures)
{
    const CNC handwritten = readText(readFixture("simulation/handwritten-crlf.nc"));
    ASSERT_FALSE(handwritten.moves.empty());
    // G91 then G1 X20 and G1 Y10 from (0, 0, -1).
    bool sawRelative = false;
    for (const CNCMove& move : handwritten.moves) {
        if (move.lineNumber == 8) {
            EXPECT_EQ(move.programPosition, glm::vec3(20, 0, -1));
            sawRelative = true;
        }
        if (move.lineNumber == 9) {
            EXPECT_EQ(move.programPosition, glm::vec3(20, 10, -1));
        }
    }
    EXPECT_TRUE(sawRelative);
    EXPECT_EQ(handwritten.moves.back().command, "G0");
    EXPECT_EQ(handwritten.moves.back().programPosition, glm::vec3(0, 0, 2));

    const CNC laser = readText(readFixture("simulation/laser-crlf.nc"));
    EXPECT_EQ(laser.stockMax, glm::vec3(40, 30, 3));
    ASSERT_EQ(laser.toolIndex.count(1), 1u);
    EXPECT_EQ(laser.tools[laser.toolIndex.at(1)].type, "laser");
    ASSERT_EQ(laser.moves.size(), 3u);
    EXPECT_EQ(laser.moves[0].command, "G0");
    EXPECT_EQ(laser.moves[1].command, "G1");
    EXPECT_TRUE(laser.moves[1].laserOn);
    EXPECT_EQ(laser.moves[1].toolNumber, 321);

    const CNC plate = readText(readFixture("simulation/plate-job.nc"));
    EXPECT_EQ(plate.stockMax, glm::vec3(100, 60, 10));
    EXPECT_TRUE(plate.hasOrigin);
    EXPECT_EQ(plate.toolIndex.size(), 3u); // tools 1, 2 and the laser
    EXPECT_EQ(plate.tools[plate.toolIndex.at(2)].type, "ball nose");
    std::set<int> toolpaths;
    for (const CNCMove& move : plate.moves)
        toolpaths.insert(move.toolpathNumber);
    EXPECT_EQ(toolpaths, (std::set<int>{0, 1}));
}

// A program may make moves in proportion to its text: a few bytes that ask
// for millions of pieces (a deep peck cycle of a tiny Q, circles of a huge
// radius) are refused in the simulation's words, while a long program of
// short lines reads whole. Shown with small limits; the shipped ones are
// the simulation's floor and 64 moves a byte.
TEST(CutsimSizeBound, MovesAreBoundByTheTextsSize)
{
    cutsim::MoveLimits limits;
    limits.baseMoves = 1000;
    limits.movesPerByte = 4;
    const auto read = [&](const std::string& text) {
        CNC program;
        std::istringstream in(text);
        cutsim::readProgram(in, program, 0, limits);
        return program;
    };
    const auto refusal = [&](const std::string& text) -> std::string {
        try {
            read(text);
        } catch (const std::length_error& e) {
            return e.what();
        }
        return "";
    };
    const std::string pecks = "G0 X0 Y0 Z1\nG99 G83 X0 Y0 Z-1000 R0 Q0.0001 F100\nG80\n";
    std::string circles;
    for (int k = 0; k < 20; ++k)
        circles += "G2 X0 Y0 I1000 J0 F100\n";
    for (const std::string& text : {pecks, circles}) {
        SCOPED_TRACE(text.substr(0, 60));
        // Counted as the text is read: the bound at the line that asks.
        const std::string error = refusal(text);
        EXPECT_EQ(error.rfind("G-code has too many moves to simulate (more than ", 0), 0u) << error;
    }
    // 3000 short lines: more moves than the floor, within the text's share.
    std::string lines;
    for (int k = 0; k < 3000; ++k)
        lines += "G1 X" + std::to_string(k % 7) + "\n";
    EXPECT_GT(3000u, limits.baseMoves);
    EXPECT_EQ(read(lines).moves.size(), 3000u);
    // The shipped limits keep the floor of the simulation's reader and let
    // a long program grow to the library's own cap.
    const cutsim::MoveLimits shipped;
    EXPECT_EQ(shipped.movesFor(0), std::uint64_t{1} << 22);
    EXPECT_EQ(shipped.movesFor(std::uint64_t{1} << 40), CNC::kMaxMoves);
}

#include "simulation/ProgramParser.h"
#include "geometry/MathConstants.h"
#include "tests/simulation/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using brenwick::test::readerError;
using brenwick::test::simulationFixture;
using tridexel::LoadOptions;
using tridexel::ParsedProgram;
using tridexel::ProgramMove;

namespace {

// A cylinder stock with its size lets a text without moves read, so a case
// can show that a line appended nothing.
const std::string kSizedStock = ";@KSW|STOCK|id=cylinder|length=10|diameter=4\n";

std::vector<ProgramMove> movesOf(const std::string& lines)
{
    return tridexel::parseProgram(kSizedStock + lines, LoadOptions{}).moves;
}

// Compares with an absolute tolerance of 1e-9 and goes on after a miss, so a failure shows every
// component that is off.
void expectVec(const glm::dvec3& actual, const glm::dvec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// Every piece starts where the one before it ended.
void expectChained(const std::vector<ProgramMove>& moves, const char* what)
{
    // Lists of no or one piece pass, as there is no joint to check. The ASSERT leaves this helper
    // alone; the calling test carries on with its next check.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        ASSERT_NEAR(glm::length(moves[i].startPosition - moves[i - 1].endPosition), 0.0, 1e-9)
            << what << " piece " << i;
    }
}

} // namespace

TEST(TriDexelReader, RefusedProgramsEndWithTheirMessage)
{
    // Shared by the two taper rows below: one gives neither angle nor corner radius, the other a
    // corner radius of 0.
    const std::string taper = "Taper half-angle must be between 0 and 90 degrees.";
    struct Case
    {
        std::string text;
        std::string message;
    };
    // Texts here stand alone, so line numbers count from their own first line and columns from 1:
    // in "G1 X1 X3" the second X is the seventh character. Two number limits meet here: a 1 with
    // 400 zeros overflows a double and is "not finite", while a 1 with 308 zeros still fits a
    // double but is past a float's 3.4e38 and is "out of range". The source cursor rows hold its
    // rules: a line of at least 1, begin not after end, end at most 1 and a pace other than 0.
    const Case cases[] = {
        {"", "G-code contains no supported movement"},
        {";@KSW|STOCK|id=cuboid|length=10|width=10|height=5\n",
         "G-code contains no supported movement"},
        {"G0 X10\nG0 Y10\n", "G-code contains no cutting movement"},
        {"G1 X1\nG65\n", "G-code line 2: unsupported code G65"},
        {"G1 X1\nG1 X2 H3 ; no tool lengths here\n", "G-code line 2: unsupported word 'H'"},
        {"G1 X1\nM3 C1\n", "Only XYZ+A motion is supported"},
        {"G1 X1 B2\n", "Only XYZ+A motion is supported"},
        {"G1 X1\nG2 Z-1\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G3 X1 Y1 K1\n", "G-code line 1: G2/G3 arcs require I/J or R"},
        {";@KSW|SOURCE|line=0\nG1 X1\n", "Invalid CPU standby source cursor"},
        {";@KSW|SOURCE|line=7|begin=0.5|end=0.25\nG1 X1\n", "Invalid CPU standby source cursor"},
        {";@KSW|SOURCE|line=7|pace=0\nG1 X1\n", "Invalid CPU standby source cursor"},
        {";@KSW|SOURCE|line=7|end=1.5\nG1 X1\n", "Invalid CPU standby source cursor"},
        {";@KSW|TRIDEXEL_STOCK|minx=0|maxx=1|miny=0|maxy=1|minz=0\n",
         "Invalid explicit four-axis stock bounds"},
        {";@KSW|TRIDEXEL_STOCK|minx=0|maxx=1|miny=0|maxy=1|minz=2|maxz=2\n",
         "Invalid explicit four-axis stock bounds"},
        {";@KSW|TRIDEXEL_STOCK|minx=0|maxx=1|miny=0|maxy=1|minz=0|maxz=1\n"
         ";@KSW|TRIDEXEL_TRANSFORM|m00=1|m01=0|m02=0|m03=0|m10=0|m11=1|m12=0|m13=0|"
         "m20=0|m21=0|m22=1|m23=0|m30=0|m31=0|m32=0\n",
         "Explicit stock bounds require their display transform"},
        {";@KSW|STOCK|id=cylinder|width=10|height=10\n",
         "Cylinder stock requires a positive length and diameter"},
        {";@KSW|STOCK|id=Cylinder |length=10|width=0|height=-1|diameter=0\n",
         "Cylinder stock requires a positive length and diameter"},
        {"G1 XNAN\n", "G-code line 1: the number after X is not finite"},
        {"G0 Z1\nG1 X1" + std::string(400, '0') + "\n",
         "G-code line 2: the number after X is not finite"},
        {"G1 X1 Y-inf\n", "G-code line 1: the number after Y is not finite"},
        // Relative words that would run the position past the largest
        // double are each past a float, where both readers refuse the word.
        {"G91\nG1 X1" + std::string(308, '0') + "\nG1 X1" + std::string(308, '0') + "\n",
         "G-code line 2: number out of range after 'X'"},
        {"G1 X1 X3\n", "G-code line 1, column 7: a second X word on the line"},
        {"G1 Y4 D=3\n", "G-code line 1, column 7: the word D has no number"},
        {";@KSW|TOOL|number=1|type=Tapered Ball Nose|diameter=6|flutelength=20\nG1 X1\n", taper},
        {";@KSW|TOOL|number=1|type=taper|diameter=6|flutelength=20|cornerradius=0\nG1 X1\n", taper},
    };
    for (const Case& c : cases) {
        // The program text is printed with a mismatch, as these rows have no label.
        EXPECT_EQ(readerError(c.text), c.message) << c.text;
    }
    // The kind of exception counts as well as its words: std::invalid_argument is a
    // std::logic_error, so a handler for std::runtime_error would let the taper refusal pass by.
    // Both texts also end without a newline.
    EXPECT_THROW(tridexel::parseProgram("G18", {}), std::runtime_error);
    EXPECT_THROW(
        tridexel::parseProgram(";@KSW|TOOL|type=taper|diameter=6|flutelength=9\nG1 X1", {}),
        std::invalid_argument);
}

// An arc without its centre is refused at its line, in every plane, and
// a modal arc line without offsets too: drawn straight it would show a cut
// the machine never makes.
TEST(ArcWithoutCentre, TriDexelReaderNamesTheLineAndTheWords)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"G1 X1\nG2 X10 Y0\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G2 X1 Y1 I1 J0\nX2 Y0\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G18\nG3 X1 Z1\n", "G-code line 2: G2/G3 arcs require I/K or R"},
        {"G19 G2 Y1 Z1 I1\n", "G-code line 1: G2/G3 arcs require J/K or R"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readerError(c.text), c.message) << c.text;
    }
    // Either form of the centre still reads.
    EXPECT_GT(movesOf("G2 X10 Y0 R5\n").size(), 1u);
    // A straight line in place of the arc would be a single piece, so more than one shows that the
    // centre was used. Both texts describe a half circle of radius 5 about (5, 0).
    EXPECT_GT(movesOf("G2 X10 Y0 I5 J0\n").size(), 1u);
}

// A bare G92 would have to guess between cancelling and shifting; it is
// refused at its line, and the named forms keep working.
TEST(BareG92, TriDexelReaderRefusesItAndKeepsTheNamedForms)
{
    EXPECT_EQ(readerError("G1 X10\nG92\nG1 X5\n"),
              "G-code line 2: G92 needs an axis word (G92.1 cancels the offset)");
    // An F word does not count as an axis, so the line is as bare as the one above.
    EXPECT_EQ(readerError("G1 X10\nG92 F100 ; no axis\n"),
              "G-code line 2: G92 needs an axis word (G92.1 cancels the offset)");
    // G92 X0 gives the place at 10 the name 0, so G1 X5 ends at 15. G92.1 drops that shift and the
    // next G1 X5 ends at 5, which is 5 short of the first move's end. Neither G92 line adds a
    // move, hence three.
    const std::vector<ProgramMove> moves = movesOf("G1 X10\nG92 X0\nG1 X5\nG92.1\nG1 X5\n");
    ASSERT_EQ(moves.size(), 3u);
    expectVec(moves[1].endPosition, moves[0].endPosition + glm::dvec3(5, 0, 0), "shifted");
    expectVec(moves[2].endPosition - moves[0].endPosition, {-5, 0, 0}, "cancelled");
}

TEST(TriDexelReader, StockWithoutMovesIsAcceptedOnlyWhenItsSizeIsKnown)
{
    // Width and height of 0 do no harm to a cylinder that has its length and diameter. Its axis is
    // X itself, so a diameter of 12 spans -6 to 6 in Y and Z.
    const ParsedProgram cylinder = tridexel::parseProgram(
        ";@KSW|STOCK|id=cylinder|length=40|width=0|height=0|diameter=12\n", {});
    EXPECT_TRUE(cylinder.moves.empty());
    EXPECT_TRUE(cylinder.cylinderStock);
    expectVec(cylinder.stockMin, {0, -6, -6}, "cylinder min");
    expectVec(cylinder.stockMax, {40, 6, 6}, "cylinder max");

    // Rapids alone cut nothing, but a sized cuboid gives the stock.
    const ParsedProgram rapids = tridexel::parseProgram(
        ";@KSW|STOCK|id=cuboid|length=30|width=20|height=5\nG0 X10\nG0 Y10\n", {});
    // The same two rapids without the stock line are refused with "G-code contains no cutting
    // movement". The cuboid's top lies at Z0 and its height goes down from there, so 5 becomes a
    // lowest Z of -5.
    ASSERT_EQ(rapids.moves.size(), 2u);
    EXPECT_EQ(rapids.moves[0].rapid, 1);
    expectVec(rapids.stockMin, {0, 0, -5}, "cuboid min");
    expectVec(rapids.stockMax, {30, 20, 0}, "cuboid max");
}

TEST(TriDexelReader, MotionBecomesStraightPieces)
{
    struct Case
    {
        const char* what;
        const char* lines;
        std::size_t pieces;
        glm::dvec3 end;
    };
    // The arc counts fit a chord error of 0.001. At radius 5, 79 chords over a half circle stray
    // by 5 * (1 - cos(pi / 158)), about 0.00099, and 78 would stray by 0.00101; the tiny arc of
    // radius 0.01 needs 4, as 3 would stray by 0.0013. A turn of 90 degrees makes 45 pieces of 2
    // degrees. In the modal relative row the ends run (1, 1), (1, 2) and, back in absolute words,
    // (0, 2). A change to the piece rule changes these counts.
    const Case cases[] = {
        {"null move", "G1 X0 Y0 Z0\n", 0, {0, 0, 0}},
        {"clockwise half circle", "G2 X10 Y0 I5 J0\n", 79, {10, 0, 0}},
        {"full counter-clockwise circle", "G3 X0 Y0 I5 J0\n", 158, {0, 0, 0}},
        {"tiny arc", "G2 X0.02 Y0 I0.01 J0\n", 4, {0.02, 0, 0}},
        {"helix ends at its depth", "G3 X0 Y0 I5 J0 Z-2\n", 158, {0, 0, -2}},
        {"inch", "G20 G1 X1\n", 1, {25.4, 0, 0}},
        {"relative", "G91 G1 X1\nG91 G1 X1\n", 2, {2, 0, 0}},
        {"relative stays modal", "G91\nG1 X1 Y1\nY1\nG90\nX0\n", 3, {0, 2, 0}},
        {"words without spaces", "G1X10Y-2.5\n", 1, {10, -2.5, 0}},
        {"space after the letter", "G1 X 10\n", 1, {10, 0, 0}},
        {"nested comment between words", "G1 X1 (a (b) c) Y2\n", 1, {1, 2, 0}},
        {"semicolon comment", "G1 X1 ; Y2\n", 1, {1, 0, 0}},
        {"G0 with a rotation turns as a feed does", "G0 A90\n", 45, {0, 0, 0}},
        {"other G numbers are ignored", "G17 G54 G1 X5 G92.4\n", 1, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<ProgramMove> moves = movesOf(c.lines);
        // Must end the test on a mismatch, as the checks below take the last piece. The null move
        // has none, so its end is not compared.
        ASSERT_EQ(moves.size(), c.pieces) << c.what;
        if (!moves.empty()) {
            expectVec(moves.back().endPosition, c.end, c.what);
            expectChained(moves, c.what);
        }
    }

    // Clockwise seen from +Z: from (0, 0) about (5, 0) over the top.
    double highest = -1.0;
    for (const ProgramMove& move : movesOf("G2 X10 Y0 I5 J0\n")) {
        highest = std::max(highest, move.endPosition.y);
        EXPECT_EQ(move.rapid, 0);
        // The ends of the pieces lie on the circle itself, so the chords run inside the arc and
        // not around it.
        EXPECT_NEAR(glm::length(glm::dvec2(move.endPosition) - glm::dvec2(5, 0)), 5.0, 1e-9);
    }
    // With 79 pieces no end falls on the top of the arc: the two nearest lie half a step to either
    // side, at 5 * cos(pi / 158), about 4.99901. The tolerance of 1e-3 just takes in that gap of
    // 0.00099, so coarser pieces would fail here.
    EXPECT_NEAR(highest, 5.0, 1e-3);

    // Under G20 the offset is in inches too: the circle reaches 2 inches out.
    double farthest = 0.0;
    for (const ProgramMove& move : movesOf("G20 G2 X0 Y0 I1 J0\n")) {
        farthest = std::max(farthest, move.endPosition.x);
    }
    // The centre lies 25.4 from the start and the far side twice that, 50.8. An offset taken as
    // millimetres would reach no farther than 2.
    EXPECT_NEAR(farthest, 50.8, 1e-6);
}

TEST(TriDexelReader, RotaryMovesTurnTheStockFrame)
{
    // 90 degrees in pieces of 2 gives 45, and piece i ends at 2 * (i + 1) degrees. The quaternion
    // holds half the angle, about X and with the sign reversed, because the tool is seen from the
    // stock that turns: at A90 w is about 0.7071 and x about -0.7071.
    const std::vector<ProgramMove> feed = movesOf("G1 A90\n");
    ASSERT_EQ(feed.size(), 45u);
    for (std::size_t i = 0; i < feed.size(); ++i) {
        const double a = 2.0 * static_cast<double>(i + 1) * Math::kPi / 180.0;
        EXPECT_NEAR(feed[i].endOrientation.w, std::cos(-a / 2), 1e-12);
        EXPECT_NEAR(feed[i].endOrientation.x, std::sin(-a / 2), 1e-12);
    }
    EXPECT_NEAR(feed.front().startOrientation.w, 1.0, 1e-12);

    // Two relative turns of 10 degrees add up to 20, in five pieces each. w is the cosine of half
    // the sum, hence the 10 degrees in the expected value; a second word read as absolute would
    // leave the turn at 10.
    const std::vector<ProgramMove> relative = movesOf("G91 G1 A10\nG91 G1 A10\n");
    ASSERT_EQ(relative.size(), 10u);
    EXPECT_NEAR(relative.back().endOrientation.w, std::cos(-10.0 * Math::kPi / 180.0), 1e-12);

    // A point 10 above the axis at A = 90 lies 10 below it in the stock
    // frame; a rapid that turns there goes round the axis, every piece
    // ending 10 from it (one piece would be a chord through the stock).
    const std::vector<ProgramMove> turned = movesOf("G0 Y10\nG0 A90\n");
    // One piece for the rapid to Y10, then 45 for the turn. The first also ends 10 from the axis,
    // so the loop below can hold all of them to the same distance.
    ASSERT_EQ(turned.size(), 46u);
    expectVec(turned.back().endPosition, {0, 0, -10}, "turned point");
    for (const ProgramMove& move : turned) {
        EXPECT_EQ(move.rapid, 1);
        EXPECT_NEAR(std::hypot(move.endPosition.y, move.endPosition.z), 10.0, 1e-9);
    }
    expectChained(turned, "turned rapid");

    // A rotation makes the stock radial about X (the four-axis flag); one
    // below 1e-9 degrees does not.
    const ParsedProgram rotary = tridexel::parseProgram("G1 Y3 Z4\nG1 X10 A30\n", {});
    // Bounds that are equal in Y and Z and lie evenly about the axis hold the part at any angle of
    // A. The path alone, going to Y3 Z4, would give uneven ones.
    EXPECT_NEAR(rotary.stockMax.y, rotary.stockMax.z, 1e-12);
    EXPECT_NEAR(rotary.stockMin.y, -rotary.stockMax.y, 1e-12);
    const ParsedProgram flat = tridexel::parseProgram("G1 Y3 Z4\nG1 X10 A0.000000001\n", {});
    // Without a rotation the bounds follow the path, Y 0 to 3, widened by the default cutter's
    // radius of 1.5875 on both sides.
    EXPECT_NEAR(flat.stockMax.y, 3.0 + 1.5875, 1e-9);
    EXPECT_NEAR(flat.stockMin.y, -1.5875, 1e-9);
}

TEST(TriDexelReader, SourceLinesFractionsAndHoldMoves)
{
    // Without a cursor each piece names its own line and its share of it.
    const std::vector<ProgramMove> own = movesOf("G0 Z1\n\nG2 X0.02 Y0 I0.01 J0\n");
    ASSERT_EQ(own.size(), 5u);
    EXPECT_EQ(own[0].sourceLine, 2u); // the stock line is line 1
    EXPECT_DOUBLE_EQ(own[0].sourceFraction, 1.0);
    for (std::size_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(own[k].sourceLine, 4u);
        EXPECT_DOUBLE_EQ(own[k].sourceFraction, static_cast<double>(k) / 4.0);
        EXPECT_DOUBLE_EQ(own[k].pace, 1.0);
    }

    // The cursor is read from a comment in parentheses as well, with its keys in any order. Its
    // span from 0.2 to 0.6 is shared over the four pieces: 0.2 + 0.4 * k / 4 gives 0.3, 0.4, 0.5
    // and 0.6. The line number is the cursor's 7, not the arc's own place in the text.
    const std::vector<ProgramMove> cursor =
        movesOf("(@KSW|SOURCE|pace=2|line=7|begin=0.2|end=0.6)\nG2 X0.02 Y0 I0.01 J0\n");
    ASSERT_EQ(cursor.size(), 4u);
    const double fractions[] = {0.3, 0.4, 0.5, 0.6};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(cursor[k].sourceLine, 7u);
        EXPECT_NEAR(cursor[k].sourceFraction, fractions[k], 1e-12);
        // The move holds the reciprocal of the word: pace=2 becomes 0.5. This is also why a pace
        // of 0 has to be refused.
        EXPECT_DOUBLE_EQ(cursor[k].pace, 0.5);
    }

    // A null move under a cursor holds its place with one rapid piece.
    const std::vector<ProgramMove> hold =
        movesOf(";@KSW|SOURCE|line=3|begin=0|end=0.5\nT4\nG1 X0 Y0 Z0 A0\n");
    // The same null move without a cursor adds no piece. Here it adds one, marked rapid although
    // the word was G1, whose fraction is the cursor's end. The tool change between the cursor and
    // the move does not use the cursor up.
    ASSERT_EQ(hold.size(), 1u);
    EXPECT_EQ(hold[0].rapid, 1);
    EXPECT_EQ(hold[0].toolNumber, 4);
    EXPECT_EQ(hold[0].sourceLine, 3u);
    EXPECT_DOUBLE_EQ(hold[0].sourceFraction, 0.5);
    expectVec(hold[0].startPosition, {0, 0, 0}, "hold start");
}

TEST(TriDexelReader, HeaderToolsTakeTheirKindAndSize)
{
    struct Case
    {
        const char* line;
        std::int32_t number;
        std::int32_t kind;
        double radius;
        double halfAngle;
        bool mechanical;
    };
    // Defaults and precedence show in the odd rows. A V-Bit with an angle of 60 has kind 3 and a
    // half angle of 30, but without an angle it falls back to kind 1. halfAngle=20 wins over
    // angle=90, which would have given 45. A missing number reads as 0, a missing diameter gives a
    // radius of 1.5875, and a negative number is kept.
    const Case cases[] = {
        {"|number=1|type=Ball Nose|diameter=6|flutelength=20", 1, 0, 3, 0, true},
        {"|number=2|type=V-Bit|diameter=6|flutelength=20|angle=60", 2, 3, 3, 30, true},
        {"|number=3|type=V-Bit|diameter=6|flutelength=20", 3, 1, 3, 0, true},
        {"|number=4|type=Bull Nose|diameter=8|flutelength=20|cornerradius=1", 4, 1, 4, 0, true},
        {"|number=5|type=laser|diameter=0.2|flutelength=1", 5, 1, 0.1, 0, false},
        {"|number=6|type=Engraving|diameter=3|flutelength=5|angle=90|halfAngle=20", 6, 3, 1.5, 20,
         true},
        {"|type=Flat End|diameter=2|flutelength=5", 0, 1, 1, 0, true},
        {"|number=8|flutelength=5", 8, 1, 1.5875, 0, true},
        {"|number=-3|diameter=4", -3, 1, 2, 0, true},
    };
    for (const Case& c : cases) {
        const ParsedProgram program =
            tridexel::parseProgram(kSizedStock + ";@KSW|TOOL" + c.line + "\n", {});
        // Ends the test before at() below could throw for a tool that was not listed.
        ASSERT_EQ(program.tools.count(c.number), 1u) << c.line;
        const tridexel::MillingTool& tool = program.tools.at(c.number);
        EXPECT_EQ(tool.kind, c.kind) << c.line;
        EXPECT_DOUBLE_EQ(tool.radius, c.radius) << c.line;
        EXPECT_DOUBLE_EQ(tool.halfAngle, c.halfAngle) << c.line;
        EXPECT_EQ(tool.mechanicalTool, c.mechanical) << c.line;
    }
    // A number that is no whole number names no tool: rounding it would
    // give the cuts of another.
    for (const char* line : {"|number=7.5|flutelength=5", "|number=-2.5|diameter=4"}) {
        // The stock line in front makes the tool line the second.
        EXPECT_EQ(readerError(kSizedStock + ";@KSW|TOOL" + line + "\n"),
                  "G-code line 2: malformed number after 'number='")
            << line;
    }

    const ParsedProgram several =
        tridexel::parseProgram(kSizedStock + ";@KSW|TOOL|number=5|diameter=4|flutelength=10\n"
                                             ";@KSW|TOOL|number=5|diameter=6|flutelength=12\n"
                                             ";@KSW|TOOL|number=3|diameter=0|flutelength=12\n"
                                             ";@KSW|TOOL|number=9|diameter=2|handlediameter=3\n",
                               {});
    ASSERT_EQ(several.tools.size(), 2u); // the zero-diameter tool is dropped
    // Of two lines with the same number the later one holds: diameter 6 replaces 4.
    EXPECT_DOUBLE_EQ(several.tools.at(5).radius, 3.0);
    EXPECT_DOUBLE_EQ(several.tools.at(5).shoulderLength, 12.0);
    // Tool 9 names no flute length and gets 18; its shank radius is half the handle diameter of 3.
    EXPECT_DOUBLE_EQ(several.tools.at(9).fluteLength, 18.0);
    EXPECT_DOUBLE_EQ(several.tools.at(9).shankRadius, 1.5);
    // Tool 3 would have come first by number, but it was dropped for its zero diameter, so the
    // choice falls between 5 and 9.
    EXPECT_DOUBLE_EQ(several.activeTool.radius, 3.0); // the lowest number
}

// A thread mill's core is the minor diameter its line names; a line
// without one, one no narrower than the mill, or another kind's names none.
// A mill with a core stands on a neck up to its length out of the holder.
TEST(TriDexelReader, AThreadMillTakesItsCoreFromItsMinorDiameter)
{
    // The core is half the minor diameter: 2.934 gives 1.467. The neck takes the stick length,
    // 13.4, when there is a core; the third and fifth rows name the same stick length but have no
    // core, so their neck stays 0. A minor diameter equal to the mill's 3.8 leaves no thread depth
    // and gives no core.
    const struct
    {
        const char* line;
        double core;
        double neck;
    } cases[] = {
        {"|number=1|type=Thread|diameter=3.8|flutelength=12|pitch=0.8|minordiameter=2.934", 1.467,
         0.0},
        {"|number=1|type=Thread|diameter=3.8|sticklength=13.4|flutelength=1.6|pitch=0.8|"
         "minordiameter=2.934",
         1.467, 13.4},
        {"|number=1|type=Thread|diameter=3.8|sticklength=13.4|flutelength=12|pitch=0.8", 0.0, 0.0},
        {"|number=1|type=Thread|diameter=3.8|flutelength=12|minordiameter=3.8", 0.0, 0.0},
        {"|number=1|type=Flat End|diameter=3.8|sticklength=13.4|flutelength=12|minordiameter=2",
         0.0, 0.0},
    };
    for (const auto& c : cases) {
        const ParsedProgram program =
            tridexel::parseProgram(kSizedStock + ";@KSW|TOOL" + c.line + "\n", {});
        ASSERT_EQ(program.tools.count(1), 1u) << c.line;
        EXPECT_DOUBLE_EQ(program.tools.at(1).coreRadius, c.core) << c.line;
        EXPECT_DOUBLE_EQ(program.tools.at(1).neckTop, c.neck) << c.line;
        // The outer radius stays half the diameter whether or not the line gives a core.
        EXPECT_DOUBLE_EQ(program.tools.at(1).radius, 1.9) << c.line;
    }
}

// A laser section's moves belong to the beam, a thin tool that cuts no
// chips, and after M322 to the cutter before it; a job of only laser
// sections (ours name no cutter) shows the beam, not the default cutter.
TEST(TriDexelReader, LaserSectionsMoveTheBeam)
{
    struct Case
    {
        const char* what;
        const char* lines;
        std::vector<std::int32_t> tools; // the moves' tools, a run of one tool once
    };
    // The beam is tool 321. In the row with two M321 lines the second must not store the beam as
    // the cutter to go back to, or the move after M322 would still belong to 321. In the first row
    // the rapid to Z0 goes nowhere and the later feed is the one move.
    const Case cases[] = {
        {"a laser job alone", "M321\nG0 Z0\nS0\nM3\nG1 X5 F800\nM5\nM322\n", {321}},
        {"between two cutter moves", "T2\nG1 X1\nM321\nG1 X2\nM322\nG1 X3\n", {2, 321, 2}},
        {"a second M321 keeps the first one's cutter",
         "T4\nM321\nM321\nG1 X1\nM322\nG1 X2\n",
         {321, 4}},
        {"M322 outside a section changes nothing", "T3\nM322\nG1 X1\n", {3}},
        {"M3 and M30 open no section", "T1\nM3\nG1 X1\nM30\n", {1}},
        {"an empty section lists no beam", "T1\nM321\nM322\nG1 X1\n", {1}},
    };
    for (const Case& c : cases) {
        const ParsedProgram program = tridexel::parseProgram(kSizedStock + c.lines, {});
        // Neighbouring moves of one tool fold into one entry, so the order of the tools is checked
        // apart from the number of pieces.
        std::vector<std::int32_t> distinct;
        for (const ProgramMove& move : program.moves)
            if (distinct.empty() || distinct.back() != move.toolNumber)
                distinct.push_back(move.toolNumber);
        EXPECT_EQ(distinct, c.tools) << c.what;
        const auto beam = program.tools.find(321);
        // The beam belongs in the tool list exactly when a move uses it. Rows without it stop
        // here, as there is no entry to look into below.
        if (std::find(c.tools.begin(), c.tools.end(), 321) == c.tools.end()) {
            EXPECT_EQ(beam, program.tools.end()) << c.what;
            continue;
        }
        ASSERT_NE(beam, program.tools.end()) << c.what;
        EXPECT_FALSE(beam->second.mechanicalTool) << c.what;
        EXPECT_DOUBLE_EQ(beam->second.radius, 0.2) << c.what;
    }
    const ParsedProgram laser =
        tridexel::parseProgram(kSizedStock + "M321\nM3\nG1 X5 F800\nM322\n", {});
    // The text has no TOOL line, so the active tool must come from the section itself; a default
    // cutter would count as mechanical.
    EXPECT_FALSE(laser.activeTool.mechanicalTool);
}

TEST(TriDexelReader, CarriageReturnsDoNotChangeValues)
{
    // The type stands last on its line, so a carriage return left on would turn "laser" into
    // another word and the tool would read as a mechanical one. The stock line's diameter is last
    // for the same reason.
    const ParsedProgram program = tridexel::parseProgram(
        ";@KSW|STOCK|id=cylinder|length=10|diameter=4\r\n"
        ";@KSW|TOOL|number=1|diameter=0.2|flutelength=1|type=laser\r\nG1 X1\r\n",
        {});
    EXPECT_TRUE(program.cylinderStock);
    EXPECT_FALSE(program.tools.at(1).mechanicalTool);
    EXPECT_EQ(program.tools.at(1).kind, 1);
}

TEST(TriDexelReader, NumbersIgnoreTheLocale)
{
    // Copied into a string, as a later setlocale call may overwrite the text that the returned
    // pointer leads to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // On failure setlocale changes nothing, so the skip has no locale to put back.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    // This locale writes its decimals with a comma, so a conversion that followed it would stop at
    // the point and read 12.5 as 12.
    const ParsedProgram program = tridexel::parseProgram(
        ";@KSW|TOOL|number=1|diameter=6.35|flutelength=12.5\nG1 X12.5 Y10\n", {});
    // Put back before the checks, so that their output and the tests that follow run in the locale
    // the suite started with.
    std::setlocale(LC_ALL, saved.c_str());
    expectVec(program.moves.back().endPosition, {12.5, 10, 0}, "comma locale");
    EXPECT_DOUBLE_EQ(program.tools.at(1).radius, 3.175);
}

TEST(TriDexelReader, StockBoundsAndDisplayPlacement)
{
    LoadOptions centre;
    centre.centreForDisplay = true;
    LoadOptions flipped = centre;
    flipped.flipAboutY = true;
    const std::string cuboid = ";@KSW|STOCK|id=cuboid|length=100|width=50|height=20\nG1 X1\n";
    struct Case
    {
        const char* what;
        std::string text;
        LoadOptions options;
        glm::dvec3 min;
        glm::dvec3 max;
        glm::dvec3 translation;
        double m00;
    };
    // The path extent row has no stock line: feeds from 0.5 to 99.5 in X, widened by the cutter's
    // radius of 0.5, give 0 to 100, and the opening rapid's start at 0 does not widen it. The
    // translation is the negated centre, here (50, 25, -2). Flipping about Y negates X and Z
    // first, so the cuboid's centre (50, 25, -10) becomes (-50, 25, 10) and needs (50, -25, -10).
    // The flipped cylinder lies with its bounds from 0 in Y and its top at Z0, not about the axis.
    const Case cases[] = {
        {"path extent",
         ";@KSW|TOOL|number=1|diameter=1\nG0 X0.5 Y0.5 Z0.5\nG1 Z-4.5\nG1 X99.5 Y49.5\n",
         centre,
         {0, 0, -5},
         {100, 50, 1},
         {-50, -25, 2},
         1},
        {"cuboid", cuboid, centre, {0, 0, -20}, {100, 50, 0}, {-50, -25, 10}, 1},
        {"flipped cuboid", cuboid, flipped, {0, 0, -20}, {100, 50, 0}, {50, -25, -10}, -1},
        {"cuboid with origin",
         ";@KSW|ORIGIN|x=-50|y=-25|z=5\n;@KSW|STOCK|id=cuboid|length=100|width=50|height=20\nG1 "
         "X1\n",
         centre,
         {0, 0, -15},
         {100, 50, 5},
         {-50, -25, 5},
         1},
        {"cylinder on the axis",
         ";@KSW|STOCK|id=cylinder|length=40|diameter=10\n",
         centre,
         {0, -5, -5},
         {40, 5, 5},
         {-20, 0, 0},
         1},
        {"flipped three-axis cylinder",
         ";@KSW|STOCK|id=cylinder|length=40|diameter=10\n",
         flipped,
         {0, 0, -10},
         {40, 10, 0},
         {20, -5, -5},
         -1},
        {"cuboid without display placement", cuboid, {}, {0, 0, -20}, {100, 50, 0}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const ParsedProgram program = tridexel::parseProgram(c.text, c.options);
        expectVec(program.stockMin, c.min, c.what);
        expectVec(program.stockMax, c.max, c.what);
        // GLM stores columns first, so index 3 is the translation; the elements checked below are
        // the X and Z entries of the diagonal, which a flip turns to -1.
        expectVec(glm::dvec3(program.displayTransform[3]), c.translation, c.what);
        EXPECT_EQ(program.displayTransform[0][0], c.m00) << c.what;
        EXPECT_EQ(program.displayTransform[2][2], c.m00) << c.what;
        // The display puts the stock's centre at the origin.
        if (c.options.centreForDisplay) {
            const glm::dvec4 centreSeen =
                program.displayTransform *
                glm::dvec4((program.stockMin + program.stockMax) / 2.0, 1);
            expectVec(glm::dvec3(centreSeen), {0, 0, 0}, c.what);
        }
    }

    // Explicit bounds stand as given, with their transform, and need no move.
    const ParsedProgram explicitStock = tridexel::parseProgram(
        ";@KSW|TRIDEXEL_STOCK|minx=-1|maxx=9|miny=-2|maxy=2|minz=-3|maxz=3\n"
        ";@KSW|TRIDEXEL_TRANSFORM|m00=1|m01=0|m02=0|m03=0|m10=0|m11=1|m12=0|m13=0|"
        "m20=0|m21=0|m22=1|m23=0|m30=7|m31=8|m32=9|m33=1\n",
        centre);
    expectVec(explicitStock.stockMin, {-1, -2, -3}, "explicit min");
    expectVec(explicitStock.stockMax, {9, 2, 3}, "explicit max");
    // Centring is asked for, yet the given transform stands: m30 to m32 are its translation, where
    // centring would have given (-4, 0, 0).
    expectVec(glm::dvec3(explicitStock.displayTransform[3]), {7, 8, 9}, "explicit transform");
}

TEST(TriDexelReader, MoveListIsCapped)
{
    const std::string text = "G1 A1000\n"; // 500 feed pieces
    // The cap is inclusive: a list of exactly 500 pieces still reads, and one less room refuses
    // it.
    EXPECT_EQ(tridexel::parseProgram(text, {}, 500).moves.size(), 500u);
    try {
        tridexel::parseProgram(text, {}, 499);
        FAIL() << "a move list past its cap was accepted";
    } catch (const std::length_error& e) {
        // Another kind of exception would pass this handler and fail the test, so the type is
        // checked along with the words.
        EXPECT_STREQ(e.what(), "G-code has too many moves to simulate");
    }
}

TEST(TriDexelReader, HandWrittenAndExportedFixturesRead)
{
    const ParsedProgram job = tridexel::parseProgram(simulationFixture("plate-job.nc"), {});
    expectVec(job.stockMin, {0, 0, -10}, "plate stock min");
    expectVec(job.stockMax, {100, 60, 0}, "plate stock max");
    // Ends the test before the lookups by number below.
    ASSERT_EQ(job.tools.size(), 2u);
    EXPECT_EQ(job.tools.at(2).kind, 0);
    EXPECT_DOUBLE_EQ(job.activeTool.radius, 3.0);
    EXPECT_EQ(job.moves.front().toolNumber, 1);
    EXPECT_EQ(job.moves.back().toolNumber, 2);
    double deepest = 0.0;
    for (const ProgramMove& move : job.moves) {
        deepest = std::min(deepest, move.endPosition.z);
    }
    EXPECT_DOUBLE_EQ(deepest, -4.0);
    expectChained(job.moves, "plate job");

    LoadOptions centre;
    centre.centreForDisplay = true;
    const ParsedProgram centred = tridexel::parseProgram(simulationFixture("plate-job.nc"), centre);
    // The stock's centre is (50, 30, -5), and the translation is its negative.
    expectVec(glm::dvec3(centred.displayTransform[3]), {-50, -30, 5}, "plate origin");

    const ParsedProgram hand = tridexel::parseProgram(simulationFixture("handwritten-crlf.nc"), {});
    // The lift (the rapid to X0 Y0 is null), plunge, two relative feeds, two
    // quarter arcs of 79 pieces, the return and the retract.
    EXPECT_EQ(hand.moves.size(), 1u + 1u + 2u + 79u + 79u + 1u + 1u);
    expectVec(hand.moves.back().endPosition, {0, 0, 2}, "hand-written end");
    expectChained(hand.moves, "hand-written");
    // The lift and the plunge are moves 0 and 1, so index 2 is the first relative feed. Its line
    // is counted with CR LF as one line end.
    EXPECT_EQ(hand.moves[2].sourceLine, 8u);
    expectVec(hand.moves[2].endPosition, {20, 0, -1}, "relative feed");

    const ParsedProgram laser = tridexel::parseProgram(simulationFixture("laser-crlf.nc"), {});
    EXPECT_FALSE(laser.activeTool.mechanicalTool);
    expectVec(laser.stockMax, {40, 30, 0}, "laser stock");
}

TEST(ToolValidationHeader, TaperedHeaderToolsGetTheirShape)
{
    struct Case
    {
        const char* line;
        double halfAngle;
        double tipRadius;
        bool fromCornerRadius;
    };
    // With a corner radius the half angle comes from the shape: (3 - 1) over (20 - 1) gives atan(2
    // / 19), about 6.01 degrees, and the corner radius becomes the tip radius. In the second row
    // the flute, 1.5, is shorter than the corner radius, 2, so there is no cone to measure and the
    // angle is 0. A named angle is halved, 10 to 5, and leaves the flag false. A V-Bit without a
    // tip diameter reports the tool's full radius, 3.
    const Case cases[] = {
        {"|type=Tapered Ball Nose|diameter=6|flutelength=20|cornerradius=1",
         std::atan(2.0 / 19.0) * 180.0 / Math::kPi, 1, true},
        {"|type=Tapered Ball Nose|diameter=6|flutelength=1.5|cornerradius=2", 0, 2, true},
        {"|type=Tapered Ball Nose|diameter=6|flutelength=20|angle=10|tipdiameter=1", 5, 0.5, false},
        {"|type=V-Bit|diameter=6|flutelength=20|angle=60", 30, 3, false},
        {"|type=V-Bit|diameter=6|flutelength=20|angle=60|tipdiameter=0.2", 30, 0.1, false},
    };
    for (const Case& c : cases) {
        const ParsedProgram program =
            tridexel::parseProgram(kSizedStock + ";@KSW|TOOL|number=1" + c.line + "\n", {});
        const tridexel::MillingTool& tool = program.tools.at(1);
        EXPECT_NEAR(tool.halfAngle, c.halfAngle, 1e-12) << c.line;
        EXPECT_DOUBLE_EQ(tool.tipRadius, c.tipRadius) << c.line;
        EXPECT_EQ(tool.angleFromCornerRadius, c.fromCornerRadius) << c.line;
    }
    // The table's expected angle is itself a formula; this holds it to a plain number.
    EXPECT_NEAR(std::atan(2.0 / 19.0) * 180.0 / Math::kPi, 6.01, 5e-3);
}

// The moves the preview marks as a laser's burns: a feed within the laser
// section with the beam on and the power in force above 0, and no other.
TEST(LaserOnePlacementBurnMarks, AFeedBurnsWithTheBeamOnAtPower)
{
    struct Case
    {
        const char* what;
        std::string lines;
        std::vector<bool> burns; // each move in order
    };
    // Opens the section and switches the beam on at power 0. The rapid to Z0 goes nowhere and adds
    // no move, so the flags below line up with the moves of each row's own words.
    const std::string on = "M321\nG0 Z0\nS0\nM3\n";
    // Each row takes away one condition: the feed, the power, the beam or the section. Power and
    // beam are modal, so a feed without an S word burns at the last one. In the M322 row the beam
    // was never switched off by M5; leaving the section is enough.
    const std::vector<Case> cases = {
        {"a travel, then a feed at power", on + "G0 X1\nG1 X2 S0.3 F100\n", {false, true}},
        {"the power stays in force", on + "G1 X1 S0.3 F100\nG1 X2\n", {true, true}},
        {"a feed at S0 travels", on + "G1 X1 S0 F100\nG1 X2 S0.2\n", {false, true}},
        {"the beam switched off", on + "G1 X1 S0.3 F100\nM5\nG1 X2\n", {true, false}},
        {"after the section", on + "G1 X1 S0.3 F100\nM322\nG1 X2\n", {true, false}},
        {"a cutter's feed", "T1 M6\nS12000 M3\nG1 X1 F100\n", {false}},
    };
    for (const Case& c : cases) {
        const std::vector<ProgramMove> moves = movesOf(c.lines);
        // The sizes must agree before the loop, which indexes the expected flags by move.
        ASSERT_EQ(moves.size(), c.burns.size()) << c.what;
        for (std::size_t m = 0; m < moves.size(); ++m)
            EXPECT_EQ(moves[m].burns, c.burns[m]) << c.what << ", move " << m;
    }
    // An arc's chords burn as the straight before it did.
    const std::vector<ProgramMove> arc = movesOf(on + "G1 X1 S0.3 F100\nG2 X3 I1 J0\n");
    // One straight and at least two chords: all_of is true for an empty list, so the arc has to be
    // there for the check to mean anything. The arc line has no S word and burns at the power
    // still in force.
    ASSERT_GT(arc.size(), 2u);
    EXPECT_TRUE(
        std::all_of(arc.begin(), arc.end(), [](const ProgramMove& move) { return move.burns; }));
}

// One table of small programs, read by both G-code readers: libcutsim's
// cutsim::CNC and the tri-dexel simulation's reader must agree on the moves,
// the extents and the path length worked out by hand for each.
#include "cutsim/CNC.h"
#include "simulation/ProgramParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point tied to the program line that led there. A line may yield many pieces, as an arc does
// with its chords, so only where the line finishes is kept and compared.
struct LineEnd
{
    std::uint64_t line;
    glm::dvec3 point;
};

// One row of a table, filled by position, so the order of the fields matters to every row below. A
// row with an error set leaves its ends, extents and length empty, since they are not looked at
// then.
struct Case
{
    const char* what;
    // Borrowed, not owned: the characters must outlive the run. Literals do so by themselves;
    // texts built at run time need a holder, as in WorkOffsetWords.
    const char* text;
    std::vector<LineEnd> ends; // the last point of each line that moves
    glm::dvec3 min, max;       // of the path from the origin on
    double length;
    const char* error; // when not null: the reading fails, naming this
};

// What a reader made of a text: the last point of each moving line, in order.
struct Path
{
    std::vector<LineEnd> ends;
    // Both corners start at the origin, so it counts as part of the path even when no move ends
    // there; the expected extents are written the same way.
    glm::dvec3 min{0.0}, max{0.0};
    double length = 0.0;
    std::string error;

    // Folds one piece into the path. Only the end point widens the extents, which is enough while
    // each piece starts where the last one ended, the first at the origin.
    void add(std::uint64_t line, const glm::dvec3& from, const glm::dvec3& to)
    {
        length += glm::length(to - from);
        min = glm::min(min, to);
        max = glm::max(max, to);
        // Pieces of one line following each other collapse into one entry: a half circle cut into
        // many chords leaves a single end, while its length and extents still gather every chord.
        if (!ends.empty() && ends.back().line == line)
            ends.back().point = to;
        else
            ends.push_back({line, to});
    }
};

// The moves are used for their end positions only, so the start of each is carried over from the
// one before. A reading that throws leaves the path empty but for its message, which expectPath
// then checks.
Path readCutsim(const std::string& text)
{
    Path path;
    try {
        const cutsim::CNC program(text, "table.nc", false, false, false, false);
        glm::dvec3 at(0.0);
        for (const cutsim::CNCMove& move : program.moves) {
            const glm::dvec3 to(move.programPosition);
            path.add(move.lineNumber, at, to);
            at = to;
        }
    } catch (const std::exception& e) {
        path.error = e.what();
    }
    return path;
}

// A sized cylinder stock keeps the tri-dexel positions where the program
// puts them; its line comes last, so the program's line numbers stand.
Path readTriDexel(const std::string& text)
{
    // The stock line is appended straight to the text, so each program must end in a newline;
    // without it the ';' would trail the last program line instead of opening a line of its own.
    Path path;
    try {
        const tridexel::ParsedProgram program = tridexel::parseProgram(
            text + ";@KSW|STOCK|id=cylinder|length=10|diameter=4\n", tridexel::LoadOptions{});
        // Start and end both come from the move itself, so a gap between two moves would not be
        // added to the length and would show as a mismatch with the table.
        for (const tridexel::ProgramMove& move : program.moves)
            path.add(move.sourceLine, move.startPosition, move.endPosition);
    } catch (const std::exception& e) {
        path.error = e.what();
    }
    return path;
}

void expectPath(const Path& path, const Case& c, const char* reader)
{
    const std::string where = std::string(reader) + ": " + c.what;
    // The expected text is only a part of the message. A reading that wrongly succeeds leaves the
    // message empty, so the search finds nothing and the check fails as well.
    if (c.error) {
        EXPECT_NE(path.error.find(c.error), std::string::npos) << where << " said: " << path.error;
        return;
    }
    ASSERT_EQ(path.error, "") << where;
    // Must stop here on a mismatch, as the loop below indexes both lists by the same number.
    // ASSERT leaves this function only, so runBoth goes on to the other reader and the remaining
    // rows.
    ASSERT_EQ(path.ends.size(), c.ends.size()) << where;
    // Leaves room for arcs: the top of one is taken from chord ends, which may lie slightly below
    // the true peak.
    const double tolerance = 0.01;
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
        EXPECT_EQ(path.ends[i].line, c.ends[i].line) << where << " move " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(path.ends[i].point[k], c.ends[i].point[k], tolerance)
                << where << " move " << i << " axis " << k;
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(path.min[k], c.min[k], tolerance) << where << " min axis " << k;
        EXPECT_NEAR(path.max[k], c.max[k], tolerance) << where << " max axis " << k;
    }
    // Relative, because chords are shorter than their arc and the shortfall grows with the path:
    // 10 + 5 pi = 25.708 may be off by 0.0257. Paths shorter than 1 get a fixed 0.001.
    EXPECT_NEAR(path.length, c.length, 1e-3 * std::max(1.0, c.length)) << where;
}

void runBoth(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        expectPath(readCutsim(c.text), c, "libcutsim");
        expectPath(readTriDexel(c.text), c, "tri-dexel");
    }
}

TEST(ProgramWordCases, BothReaders)
{
    runBoth({
        {"lower-case words move",
         "g1 x10 y10 f100\n",
         {{1, {10, 10, 0}}},
         {0, 0, 0},
         {10, 10, 0},
         std::sqrt(200.0),
         nullptr},
        {"line numbers, comments, M, S and T words",
         "N10 G0 Z5 (lift)\nn20 G1 x3 y4 z5 ; cut\nM5 T1 S100\n",
         {{1, {0, 0, 5}}, {2, {3, 4, 5}}},
         {0, 0, 0},
         {3, 4, 5},
         10.0,
         nullptr},
        {"comments nest",
         "(program (hand written) by us)\nG1 X1 (a (b) c) Y2\n",
         {{2, {1, 2, 0}}},
         {0, 0, 0},
         {1, 2, 0},
         std::sqrt(5.0),
         nullptr},
        {"our writer's modes read as before",
         "G21 G90 G94\nG17 G54\nG0 Z5\nG1 Z0 F300\nG1 X10\nM9\nG28\nM30\n",
         {{3, {0, 0, 5}}, {4, {0, 0, 0}}, {5, {10, 0, 0}}},
         {0, 0, 0},
         {10, 0, 5},
         20.0,
         nullptr},
        {"an unknown letter names its line",
         "G1 X1\nG1 X2 Q3\n",
         {},
         {},
         {},
         0.0,
         "line 2: unsupported word 'Q'"},
        {"an unknown code names its line",
         "G1 X1\ng65\n",
         {},
         {},
         {},
         0.0,
         "line 2: unsupported code G65"},
    });
}

// G54 to G59 select a work system of the controller, in every dialect; the
// program is read against the job's own origin whichever it selects.
TEST(WorkOffsetWords, BothReaders)
{
    std::vector<Case> cases;
    for (const char* code : {"G54", "G55", "G56", "G57", "G58", "g59"}) {
        cases.push_back({code,
                         nullptr,
                         {{2, {10, 0, 0}}, {3, {10, 5, 0}}},
                         {0, 0, 0},
                         {10, 5, 0},
                         15.0,
                         nullptr});
    }
    std::vector<std::string> texts;
    for (const Case& c : cases)
        texts.push_back(std::string("G21 G90 ") + c.what + "\nG1 X10 F300\n" + c.what + " G1 Y5\n");
    // Pointers are taken only once all the texts are in place, since a growing vector may move its
    // strings and leave earlier pointers dangling. The texts stay alive until runBoth returns.
    for (std::size_t k = 0; k < cases.size(); ++k)
        cases[k].text = texts[k].c_str();
    runBoth(cases);
}

// An arc word alone on its line and the arc's words on the next read as
// one arc by both readers, as if they stood on one line.
TEST(BareArcLine, BothReaders)
{
    runBoth({
        {"G02 then its end and centre",
         "G1 X10\nG02\nX20 Y0 I5 J0\n",
         {{1, {10, 0, 0}}, {3, {20, 0, 0}}},
         {0, 0, 0},
         {20, 5, 0},
         10.0 + 5.0 * kPi,
         nullptr},
        {"G03 then its end and radius, then a second arc in the mode",
         "G1 X10\nG03\nX0 Y10 R10\nX-10 Y0 R10\n",
         {{1, {10, 0, 0}}, {3, {0, 10, 0}}, {4, {-10, 0, 0}}},
         {-10, 0, 0},
         {10, 10, 0},
         10.0 + 10.0 * kPi,
         nullptr},
        {"the same on one line",
         "G1 X10\nG02 X20 Y0 I5 J0\n",
         {{1, {10, 0, 0}}, {2, {20, 0, 0}}},
         {0, 0, 0},
         {20, 5, 0},
         10.0 + 5.0 * kPi,
         nullptr},
    });
}

TEST(ProgramUnitsOffsets, BothReaders)
{
    // Offsets are checked in millimetres. G92 X0 at X10 makes a later X5 land on 15, and after
    // G92.1 X5 is 5 again, 10 back. In inches, G92 X0 at 25.4 sends X1 to 50.8, and the relative
    // X1 to 76.2.
    runBoth({
        {"G20 inches until G21",
         "G20\nG1 X1 Y2\nG21\nG1 X30\n",
         {{2, {25.4, 50.8, 0}}, {4, {30, 50.8, 0}}},
         {0, 0, 0},
         {30, 50.8, 0},
         std::hypot(25.4, 50.8) + 4.6,
         nullptr},
        {"G20 arc offsets",
         "G20 G1 X1\nG2 X3 Y0 I1 J0\n",
         {{1, {25.4, 0, 0}}, {2, {76.2, 0, 0}}},
         {0, 0, 0},
         {76.2, 25.4, 0},
         25.4 + kPi * 25.4,
         nullptr},
        {"G92 shifts the later moves, G92.1 clears it",
         "G1 X10\nG92 X0 Y0\nG1 X5 Y5\nG92.1\nG1 X5 Y5\n",
         {{1, {10, 0, 0}}, {3, {15, 5, 0}}, {5, {5, 5, 0}}},
         {0, 0, 0},
         {15, 5, 0},
         10.0 + std::sqrt(50.0) + 10.0,
         nullptr},
        {"G92 in inches, then relative",
         "G20\nG1 X1\nG92 X0\nG1 X1\nG91 G1 X1\n",
         {{2, {25.4, 0, 0}}, {4, {50.8, 0, 0}}, {5, {76.2, 0, 0}}},
         {0, 0, 0},
         {76.2, 0, 0},
         76.2,
         nullptr},
    });
}

TEST(ProgramRadiusArcs, BothReaders)
{
    // The sign of R picks the centre. From X10 Y0 to X0 Y10 counter-clockwise, R10 turns about the
    // origin for a quarter, 5 pi; R-10 turns about X10 Y10 for three quarters, 15 pi, reaching X20
    // and Y20. In the last row half the chord is 4.5, more than R2 can span.
    runBoth({
        {"positive R: the quarter",
         "G1 X10\nG3 X0 Y10 R10\n",
         {{1, {10, 0, 0}}, {2, {0, 10, 0}}},
         {0, 0, 0},
         {10, 10, 0},
         10.0 + 5.0 * kPi,
         nullptr},
        {"negative R: three quarters",
         "G1 X10\nG3 X0 Y10 R-10\n",
         {{1, {10, 0, 0}}, {2, {0, 10, 0}}},
         {0, 0, 0},
         {20, 20, 0},
         10.0 + 15.0 * kPi,
         nullptr},
        {"R of half the chord: the half circle",
         "G2 X10 Y0 R5\n",
         {{1, {10, 0, 0}}},
         {0, 0, 0},
         {10, 5, 0},
         5.0 * kPi,
         nullptr},
        {"R in inches",
         "G20\nG2 X1 Y0 R0.5\n",
         {{2, {25.4, 0, 0}}},
         {0, 0, 0},
         {25.4, 12.7, 0},
         12.7 * kPi,
         nullptr},
        {"R shorter than half the chord",
         "G1 X1\nG2 X10 Y0 R2\n",
         {},
         {},
         {},
         0.0,
         "line 2: the arc radius does not reach its end point"},
    });
}

TEST(ProgramArcPlanes, BothReaders)
{
    // The extents tell the direction of turn, which end point and length cannot: a half circle
    // turned the wrong way in the G18 rows would reach Z5 instead of Z-5. In the negative R row
    // the centre is the origin, so the path dips to Y-10 and Z-10.
    runBoth({
        {"G18 G2: clockwise seen from +Y",
         "G18 G2 X10 Z0 I5 K0\n",
         {{1, {10, 0, 0}}},
         {0, 0, -5},
         {10, 0, 0},
         5.0 * kPi,
         nullptr},
        {"G18 with R",
         "G18 G2 X10 Z0 R5\n",
         {{1, {10, 0, 0}}},
         {0, 0, -5},
         {10, 0, 0},
         5.0 * kPi,
         nullptr},
        {"G19 G3: counter-clockwise seen from +X",
         "G19 G3 Y10 Z0 J5 K0\n",
         {{1, {0, 10, 0}}},
         {0, 0, -5},
         {0, 10, 0},
         5.0 * kPi,
         nullptr},
        {"G19 with negative R",
         "G19 G1 Y10\nG2 Y0 Z10 R-10\n",
         {{1, {0, 10, 0}}, {2, {0, 0, 10}}},
         {0, -10, -10},
         {0, 10, 10},
         10.0 + 15.0 * kPi,
         nullptr},
        {"G17 returns to XY",
         "G19\nG17 G2 X10 Y0 I5 J0\n",
         {{2, {10, 0, 0}}},
         {0, 0, 0},
         {10, 5, 0},
         5.0 * kPi,
         nullptr},
    });
}

} // namespace

// Words other posts write that both G-code readers follow, and those they
// refuse with the line and the word rather than moving wrong.
#include "tests/simulation/ReaderPieces.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using brenwick::test::errorOf;
using brenwick::test::kReaders;
using brenwick::test::Piece;
using brenwick::test::Reader;

// The end of the last piece of each line that moved.
std::map<std::uint64_t, glm::dvec3> endsOf(const Reader& reader, const std::string& text)
{
    // Later pieces of a line overwrite earlier ones, so an arc cut into many pieces leaves just
    // its final point; this needs the pieces in program order. A line without pieces gets no key,
    // which is how "did not move" differs from "moved back to where it was", as a full circle
    // does.
    std::map<std::uint64_t, glm::dvec3> ends;
    for (const Piece& piece : reader.read(text))
        ends[piece.line] = piece.end;
    return ends;
}

struct FollowedCase
{
    const char* what;
    const char* text;
    std::map<std::uint64_t, glm::dvec3> ends; // exactly these lines move
};

TEST(GcodeOtherStyles, WordsOtherPostsWriteAreFollowed)
{
    // Arc ends alone don't show the centre, but the numbers are chosen to fit one reading. In the
    // G90.1 case I15 J10 is the centre (15, 10), 5 from both (10, 10) and (20, 10); after G91.1,
    // I5 from (20, 10) puts it at (25, 10), again 5 from both ends. In the G28 case Z1. under G91
    // is added to Z2, giving Z3, and the next line keeps that Z.
    const FollowedCase cases[] = {
        {"a program number on its own line", "O1234 (PART)\nG1 X5 F100\n", {{2, {5, 0, 0}}}},
        {"G43 H: positions stay the tip's",
         "G0 X1\nG43 H3 Z20.\nG1 Z-1\n",
         {{1, {1, 0, 0}}, {2, {1, 0, 20}}, {3, {1, 0, -1}}}},
        {"a dwell written with X moves nothing",
         "G1 X5 F100\nG4 X1.5\nG04 P500\nY2\n",
         {{1, {5, 0, 0}}, {4, {5, 2, 0}}}},
        {"a left-out zero offset is 0",
         "G1 X10 F100\nG2 X20 Y0 I5\n",
         {{1, {10, 0, 0}}, {2, {20, 0, 0}}}},
        {"a full circle written with its centre only",
         "G1 X10 F100\nG3 I5\n",
         {{1, {10, 0, 0}}, {2, {10, 0, 0}}}},
        {"absolute centres (G90.1), then offsets again (G91.1)",
         "G90.1\nG1 X10 Y10 F100\nG2 X20 Y10 I15 J10\nG91.1 G3 X30 Y10 I5\nG1 X40\n",
         {{2, {10, 10, 0}}, {3, {20, 10, 0}}, {4, {30, 10, 0}}, {5, {40, 10, 0}}}},
        {"G28's words are the point passed at rapid",
         "G1 X5 Z2 F100\nG28 G91 Z1.\nG90 G28 X0 Y0\n",
         {{1, {5, 0, 2}}, {2, {5, 0, 3}}, {3, {0, 0, 3}}}},
        {"a G53 move is the machine's: no move in the program's frame",
         "G1 X5 Z-1 F100\nG53 G0 Z0.\nG0 X20 Y20\nZ5\n",
         {{1, {5, 0, -1}}, {3, {20, 20, -1}}, {4, {20, 20, 5}}}},
        {"nothing after M30 is read", "G1 X5 F100\nM30\nG0 X100\n%\n", {{1, {5, 0, 0}}}},
        {"blanks between a letter and its number",
         "G1 X 10 Y -5 F 100\nG2 X 20 Y -5 I 5\n",
         {{1, {10, -5, 0}}, {2, {20, -5, 0}}}},
        {"block delete, checksums, packed lower case and a tool change",
         "/N10 G1 X5 F100*34\nn20g1x.5y-.25*7\nN30T2M6\nN40G17G2X1.5Y.75I.5J.5\n",
         {{1, {5, 0, 0}}, {2, {0.5, -0.25, 0}}, {4, {1.5, 0.75, 0}}}},
    };
    for (const Reader& reader : kReaders) {
        for (const FollowedCase& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
            std::map<std::uint64_t, glm::dvec3> ends;
            // The map is declared outside the macro because the statement inside it runs in its
            // own scope. The text is read again through errorOf just when the assertion fails, to
            // show what the reader said.
            ASSERT_NO_THROW(ends = endsOf(reader, c.text)) << errorOf(reader, c.text);
            // The size catches lines that moved but should not have, such as a dwell's X taken for
            // a move; the loop below catches missing lines and wrong ends.
            EXPECT_EQ(ends.size(), c.ends.size());
            for (const auto& [line, end] : c.ends) {
                // This has to come before ends[line]: on a missing key operator[] would insert an
                // entry, and the check below would then compare a point that no move made.
                ASSERT_EQ(ends.count(line), 1u) << "line " << line;
                EXPECT_LT(glm::length(ends[line] - end), 1e-5) << "line " << line;
            }
        }
    }
}

// Each hole of a drilling cycle: the plunge reaches the bottom Z at the
// hole, and the block ends at R (G99) or at the height the cycle started
// from (G98); R and Z stay for the next holes; the units are the program's.
TEST(GcodeOtherStyles, DrillingCyclesPlungeToTheirBottomAndRetract)
{
    // Positions are in millimetres whatever the program's units: in the G20 case X1 is 25.4, Z-.1
    // is -2.54 and the starting Z.5 is 12.7.
    struct Hole
    {
        std::uint64_t line;
        double x, y, bottom, end;
    };
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<Hole> holes;
    };
    const Case cases[] = {
        {"G81 then G99 and G98 holes",
         "G0 Z10\nG0 X1 Y1\nG81 X10 Y10 Z-3 R2 F100\nG99 X20\nG98 X30 Y5 R1\nG80\n",
         {{3, 10, 10, -3, 10}, {4, 20, 10, -3, 2}, {5, 30, 5, -3, 10}}},
        {"G83 pecks stay within the plunge; G82 dwells",
         "G0 Z5\nN10G83X1.Y1.Z-9.R1.Q2.F100.\nG80\nG0 X0\nG82 X4 Y4 Z-2 R1 P500\n",
         {{2, 1, 1, -9, 5}, {5, 4, 4, -2, 5}}},
        {"inches", "G20\nG0 Z.5\nG73 X1 Y1 Z-.1 R.1 Q.05 F10\n", {{3, 25.4, 25.4, -2.54, 12.7}}},
        {"a start below R goes up to R first",
         "G1 Z-1 F100\nG99 G81 X3 Y0 Z-4 R2\n",
         {{2, 3, 0, -4, 2}}},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
            std::vector<Piece> pieces;
            ASSERT_NO_THROW(pieces = reader.read(c.text)) << errorOf(reader, c.text);
            for (const Hole& hole : c.holes) {
                // Both start far from any expected point, so a hole whose line made no pieces
                // fails both checks below instead of passing unseen.
                glm::dvec3 deepest(1e9);
                glm::dvec3 end(1e9);
                for (const Piece& piece : pieces) {
                    if (piece.line != hole.line)
                        continue;
                    // The whole point is kept, not its Z alone, so a plunge at the wrong X or Y
                    // fails as well. A peck going below the bottom would become the deepest point
                    // and fail too.
                    if (piece.end.z < deepest.z)
                        deepest = piece.end;
                    end = piece.end;
                }
                EXPECT_LT(glm::length(deepest - glm::dvec3(hole.x, hole.y, hole.bottom)), 1e-4)
                    << "line " << hole.line << ": the bottom is at the hole";
                EXPECT_LT(glm::length(end - glm::dvec3(hole.x, hole.y, hole.end)), 1e-4)
                    << "line " << hole.line;
            }
        }
    }
}

TEST(GcodeOtherStyles, WhatTheReadersCannotFollowIsRefusedByLineAndWord)
{
    struct Case
    {
        const char* text;
        // Looked for anywhere in what the reader said, so an entry may be the full sentence or
        // just the part that matters.
        const char* message;
    };
    // The arc figures can be worked out: from (10, 0), I10 J0 puts the centre at (20, 0), which is
    // also the end, hence 0.000 against 10.000 mm. With I15 J10 read as offsets from (10, 10) the
    // centre is (25, 20), about 18.03 from the start and 11.18 from the end; read as absolute it
    // is 5 from both, hence the hint.
    const Case cases[] = {
        {"G0 Z5\nG84 X10 Y10 Z-3 R2 F100\n",
         "G-code line 2: the canned cycle G84 is not followed; write it out as G0/G1 moves"},
        {"G0 Z5\nG81 X1 Y1 Z-3 F100\n",
         "G-code line 2: the drilling cycle G81 needs R above its bottom Z"},
        {"G0 Z5\nG81 X1 Y1 Z3 R1 F100\n",
         "G-code line 2: the drilling cycle G81 needs R above its bottom Z"},
        {"G0 Z5\nG91 G81 X1 Y1 Z-3 R1\n",
         "G-code line 2: the drilling cycle G81 is followed in G17 and G90 only"},
        {"G0 Z5\nG81 X1 Y1 Z-3 R1 F100\nG80\nX5\n",
         "G-code line 4: no motion is in force after G80: the line needs G0 or G1"},
        {"G0 G81 X1 Y1 Z-3 R1\n", "G-code line 1: G0 and G81 contradict each other"},
        {"G98 G99 G81 X1 Y1 Z-3 R1\n", "G-code line 1: G98 and G99 contradict each other"},
        {"G1 X1 F100\nM98 P1000 L2\n", "G-code line 2: the subprogram call M98 is not followed"},
        {"G1 X1 F100\nG0 G1 X5\n", "G-code line 2: G0 and G1 contradict each other"},
        {"G20 G21 G1 X5\n", "G-code line 1: G20 and G21 contradict each other"},
        {"G1 X1 F100\nO100 G1 X2\n", "G-code line 2: unsupported word 'O'"},
        {"G1 X1 H2\n", "G-code line 1: unsupported word 'H'"},
        {"G4 Z-5\n", "G-code line 1: a dwell (G4) cannot move an axis"},
        {"G1 X10 F100\nG2 X20 Y0 I10 J0\n",
         "G-code line 2: the arc's end is 0.000 mm from its centre but its start 10.000 mm"},
        {"G1 X10 Y10 F100\nG2 X20 Y10 I15 J10\n", "(are the centres absolute, G90.1?)"},
        {"G90.1 G1 X10 F100\nG2 X20 Y0 I15\n", "G-code line 2: G2/G3 arcs require I/J or R"},
        {"G1 X1 F100\nG53 G0 Z0\nG91 G1 Z-1\n",
         "G-code line 3: the Z position after G28 or G53 is the machine's, not the program's"},
        {"G1 X1 F100\nG28 G91 Z0\nG90 G2 X5 Y0 I2\n",
         "G-code line 3: the Z position after G28 or G53"},
        {"G28 X0\nG92 X5\n", "G-code line 2: the X position after G28 or G53"},
        {"#1=5\nG1 X1 F100\n", "G-code line 1: the parameter or expression '#' is not followed"},
        {"G1 X1 F100 (#2 is fine here)\nG1 X[1+2]\n",
         "G-code line 2: the parameter or expression '[' is not followed"},
        {"G41 D1 G1 X1\n", "G-code line 1: unsupported"},
        {"G10 L2 P1 X0\n", "G-code line 1: unsupported"},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            const std::string said = errorOf(reader, c.text);
            // A mismatch does not stop the loop, so one run lists all the wrong messages of each
            // reader. The reader and the program are printed here because no trace is set in this
            // test.
            EXPECT_NE(said.find(c.message), std::string::npos)
                << reader.name << ": " << c.text << "\nsaid: " << said;
        }
    }
}

} // namespace

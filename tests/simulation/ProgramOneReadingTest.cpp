// Where the two program readers could part ways, they read alike: a turn of
// A longer than a line may make is refused at its line by both, never cut
// into coarser pieces without a word; a header tool number that is no whole
// number, an A word past a float and a second STOCK marker are refused by
// both with one sentence, and what reads, reads the same.
#include "tests/simulation/ReaderPieces.h"
#include "tests/support/ProgramNumberText.h"

#include "cutsim/LineInterpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using brenwick::test::errorOf;
using brenwick::test::kReaders;
using brenwick::test::numberText;
using brenwick::test::Piece;
using brenwick::test::Reader;

// The largest turn of A any one piece of the reader makes.
double largestPieceTurn(const std::vector<Piece>& pieces)
{
    // Both readers' pieces of a pure turn lie on the circle of the tool's
    // distance from the axis; the angle between a piece's ends is its turn.
    double most = 0.0;
    for (const Piece& piece : pieces) {
        const double a0 = std::atan2(piece.start.z, piece.start.y);
        const double a1 = std::atan2(piece.end.z, piece.end.y);
        double turn = std::fabs(a1 - a0) * 180.0 / 3.14159265358979323846;
        if (turn > 180.0)
            turn = 360.0 - turn;
        most = std::max(most, turn);
    }
    return most;
}

TEST(LongTurnSaid, ATurnPastWhatALineMayTurnIsRefusedAtItsLine)
{
    struct Case
    {
        double degrees;
        bool refused;
    };
    const Case cases[] = {
        {720.0, false},   {36000.0, false},  {65536.0, false}, {65537.0, true},
        {100000.0, true}, {-200000.0, true}, {1.0e7, true},
    };
    for (const Case& c : cases) {
        // Program text in the C locale's digits, whatever the suite's.
        const std::string turn = numberText(c.degrees);
        SCOPED_TRACE(turn);
        const std::string text = "G0 X0 Y0 Z10\nG1 F500\nG1 A" + turn + "\nG1 X1\n";
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            const std::string error = errorOf(reader, text);
            if (c.refused) {
                EXPECT_EQ(error, "G-code line 3: " + cutsim::longTurnRefusal(c.degrees)) << error;
                EXPECT_NE(error.find("65536 degrees one line may turn it"), std::string::npos);
                continue;
            }
            ASSERT_EQ(error, "");
        }
    }
    EXPECT_EQ(cutsim::longTurnRefusal(-100000.0),
              "the A axis turns 100000 degrees on this line, more than the 65536 degrees one "
              "line may turn it; split the turn over several lines");
}

// Up to the cap, each reader keeps its own piece rule on the whole turn:
// the longest turn it follows is cut as finely as a short one.
TEST(LongTurnSaid, UpToTheCapTheTurnKeepsItsPieces)
{
    for (const double degrees : {90.0, 4000.0, 65536.0}) {
        SCOPED_TRACE(degrees);
        const std::string text = "G0 X0 Y10 Z0\nG1 F500\nG1 A" + numberText(degrees) + "\n";
        const std::vector<Piece> simulation = kReaders[0].read(text);
        EXPECT_LE(largestPieceTurn(simulation), 2.0 + 1e-6);
    }
}

std::string readingOf(const Reader& reader, const std::string& text)
{
    const std::string error = errorOf(reader, text);
    if (!error.empty())
        return error;
    std::string pieces;
    for (const Piece& piece : reader.read(text))
        pieces += std::to_string(piece.line) + ":" + std::to_string(piece.tool) + " ";
    return pieces;
}

// TOOL numbers, A words and STOCK markers that the readers read apart
// before: one refusal or one reading in both.
TEST(OneReadingEverywhere, TheTwoReadersReadTheHeaderToolAndAWordsAlike)
{
    const std::string tool = ";@KSW|TOOL|diameter=6|flutelength=20|number=";
    struct Case
    {
        const char* what;
        std::string text;
        const char* refusal; // "" when it reads
    };
    const Case cases[] = {
        {"a whole number", tool + "3\nT3\nG0 X0 Y0 Z5\nG1 X1 F100\n", ""},
        {"blanks and a sign", tool + " +3 \nT3\nG0 X0 Y0 Z5\nG1 X1 F100\n", ""},
        {"no number", tool + "\nG0 X0 Y0 Z5\nG1 X1 F100\n", ""},
        {"a fraction", tool + "1.5\nT1\nG0 X0 Y0 Z5\nG1 X1 F100\n",
         "G-code line 1: malformed number after 'number='"},
        {"text after it", tool + "2x\nG0 X0 Y0 Z5\n",
         "G-code line 1: malformed number after 'number='"},
        {"a letter", tool + "T4\nG0 X0 Y0 Z5\n", "G-code line 1: malformed number after 'number='"},
        {"an exponent", tool + "1e3\nG0 X0 Y0 Z5\n",
         "G-code line 1: malformed number after 'number='"},
        {"past 32 bits", tool + "99999999999\nG0 X0 Y0 Z5\n",
         "G-code line 1: number out of range after 'number='"},
        {"an A word past a float", "G0 X0 Y0 Z5\nG1 F100\nG1 A4" + std::string(38, '0') + "\n",
         "G-code line 3: number out of range after 'A'"},
        {"an A word past a float in a rapid", "G0 X0 Y0 Z5\nG0 A-1" + std::string(39, '0') + ".5\n",
         "G-code line 2: number out of range after 'A'"},
        {"an F word past a float", "G0 X0 Y0 Z5\nG1 X1 F1" + std::string(39, '0') + "\n",
         "G-code line 2: number out of range after 'F'"},
        {"an X word past a float", "G0 X0 Y0 Z5\nG1 X5" + std::string(38, '0') + " F100\n",
         "G-code line 2: number out of range after 'X'"},
        {"an X word at a float's edge", "G0 X0 Y0 Z5\nG0 X3" + std::string(38, '0') + "\n", ""},
        {"one STOCK marker", ";@KSW|STOCK|id=cuboid|length=10|width=10|height=5\nG0 X0 Y0 Z5\n",
         ""},
        {"two STOCK markers",
         ";@KSW|STOCK|id=cuboid|length=10|width=10|height=5\n;@KSW|ORIGIN|x=0|y=0|z=0\n"
         ";@KSW|STOCK|id=cuboid|length=90|width=90|height=9\nG0 X0 Y0 Z5\n",
         "G-code line 3: a second STOCK marker (the first stands on line 1): a job is cut from "
         "one stock, and the header does not say which"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cut simulation's reading is given its own stock after the
        // text; the STOCK rows are read by both without it.
        const bool stockRow = c.text.find("@KSW|STOCK") != std::string::npos;
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            if (stockRow && std::string(reader.name) == "cut simulation") {
                try {
                    tridexel::parseProgram(c.text, tridexel::LoadOptions{});
                    EXPECT_STREQ(c.refusal, "");
                } catch (const std::exception& e) {
                    EXPECT_EQ(std::string(e.what()), c.refusal);
                }
                continue;
            }
            const std::string reading = readingOf(reader, c.text);
            if (*c.refusal != '\0')
                EXPECT_EQ(reading, c.refusal);
            else
                EXPECT_EQ(reading.rfind("G-code", 0), std::string::npos) << reading;
        }
    }
}

} // namespace

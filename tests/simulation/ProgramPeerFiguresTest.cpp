// Both G-code readers held to the standard interpreter (rs274, run on each
// program once; its figures are the tables' numbers): blanks inside a
// number join it, a letter without its number or a number past another's
// end refuses the line with its column, P on G2/G3 is the arc's turns, and
// G73 and G83 plunge Q at a time (0.254 mm back off, or back to R and
// down to 0.254 mm above the depth left).
#include "tests/simulation/ReaderPieces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brenwick::test::errorOf;
using brenwick::test::kReaders;
using brenwick::test::Piece;
using brenwick::test::Reader;

// The feed and rapid lengths of a program, as rs274's canonical moves sum.
struct Lengths
{
    double feed = 0.0, rapid = 0.0;
};

Lengths lengthsOf(const std::vector<Piece>& pieces)
{
    Lengths sum;
    for (const Piece& piece : pieces)
        (piece.rapid ? sum.rapid : sum.feed) += glm::length(piece.end - piece.start);
    return sum;
}

TEST(ProgramStrayCharacters, BothReadersReadWhatTheStandardInterpreterReads)
{
    struct Case
    {
        const char* line;
        // rs274's end point, or where it refuses: the column our readers name.
        glm::dvec3 end;
        const char* refusal;
    };
    const Case cases[] = {
        {"G1 X 2 0", {20, 0, 0}, nullptr},
        {"G1 X1 0.5", {10.5, 0, 0}, nullptr},
        {"G1 X-2 5", {-25, 0, 0}, nullptr},
        {"G1 X1 .5", {1.5, 0, 0}, nullptr},
        {"G1 X1 Y 2 . 5", {1, 2.5, 0}, nullptr},
        {"G1 X1. 5 Y2", {1.5, 2, 0}, nullptr},
        {"G 1 X3", {3, 0, 0}, nullptr},
        {"G1 X2.0.5", {}, "column 8"},
        {"G1 X20 Y", {}, "column 8"},
        {"G1 X Y4", {}, "column 4"},
        {"G1 X1 -2", {}, "column 7"},
        {"G1 X1 (note) -2", {}, "column 14"},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.line);
            const std::string text = std::string("G0 Z0\n") + c.line + " F100\n";
            if (c.refusal) {
                const std::string error = errorOf(reader, text);
                EXPECT_NE(error.find("line 2"), std::string::npos) << error;
                EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
                continue;
            }
            std::vector<Piece> pieces;
            ASSERT_NO_THROW(pieces = reader.read(text)) << errorOf(reader, text);
            ASSERT_FALSE(pieces.empty());
            EXPECT_LT(glm::length(pieces.back().end - c.end), 1e-5) << pieces.back().end.x;
        }
    }
}

TEST(ProgramArcTurns, PWindsTheArcThatManyTimes)
{
    struct Case
    {
        const char* text;
        double feed; // rs274's
        const char* refusal;
    };
    const Case cases[] = {
        {"G0 X5 Y0\nG2 X5 Y0 I-5 Z-3 P2 F100\n", 62.903, nullptr},
        {"G0 X5 Y0\nG2 X5 Y0 I-5 Z-3 F100\n", 31.559, nullptr},
        {"G0 X5 Y0\nG2 X5 Y0 I-5 Z-3 P1 F100\n", 31.559, nullptr},
        {"G0 X5 Y0\nG2 X0 Y5 I-5 P2 F100\n", 54.978, nullptr},
        {"G0 X5 Y0\nG3 X0 Y5 R5 P2 F100\n", 39.270, nullptr},
        {"G0 X5 Y0\nG2 X5 Y0 I-5 Z-3 P0 F100\n", 0, "line 2"},
        {"G0 X5 Y0\nG2 X5 Y0 I-5 Z-3 P1.5 F100\n", 0, "line 2"},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.text);
            if (c.refusal) {
                EXPECT_NE(errorOf(reader, c.text).find(c.refusal), std::string::npos);
                continue;
            }
            std::vector<Piece> pieces;
            ASSERT_NO_THROW(pieces = reader.read(c.text)) << errorOf(reader, c.text);
            // The chords of an arc run a little inside it.
            const double feed = lengthsOf(pieces).feed;
            EXPECT_NEAR(feed, c.feed, 2e-3 * c.feed);
            EXPECT_LE(feed, c.feed + 1e-3);
        }
    }
}

TEST(PeckCycles, G73AndG83PlungeQAtATime)
{
    struct Case
    {
        const char* text;
        double feed, rapid; // rs274's
        const char* refusal;
    };
    const Case cases[] = {
        {"G0 Z10\nG99 G73 X0 Y0 Z-5 R2 Q2 F100\nG80\n", 7.762, 25.762, nullptr},
        {"G0 Z10\nG98 G73 X0 Y0 Z-5 R2 Q2 F100\nG80\n", 7.762, 33.762, nullptr},
        {"G0 Z10\nG99 G83 X0 Y0 Z-5 R2 Q2 F100\nG80\n", 7.762, 48.238, nullptr},
        {"G0 Z10\nG98 G83 X0 Y0 Z-5 R2 Q2 F100\nG80\n", 7.762, 56.238, nullptr},
        // Q and R stay for the next hole; a Q past the depth is one plunge.
        {"G0 Z10\nG99 G83 X0 Y0 Z-5 R2 Q2.4 F100\nX5\nG80\n", 15.016, 64.784, nullptr},
        {"G0 Z10\nG99 G83 X0 Y0 Z-5 R2 Q10 F100\nG80\n", 7.0, 25.0, nullptr},
        // Inches: the back off is 0.010 inch.
        {"G20\nG0 Z.5\nG99 G73 X0 Y0 Z-.1 R.1 Q.05 F10\nG80\n", 0.230 * 25.4, 1.130 * 25.4,
         nullptr},
        {"G0 Z10\nG83 X0 Y0 Z-5 R2 F100\n", 0, 0, "needs its peck depth Q above 0"},
        {"G0 Z10\nG73 X0 Y0 Z-5 R2 Q0 F100\n", 0, 0, "needs its peck depth Q above 0"},
    };
    for (const Reader& reader : kReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.text);
            if (c.refusal) {
                const std::string error = errorOf(reader, c.text);
                EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
                EXPECT_NE(error.find("line 2"), std::string::npos) << error;
                continue;
            }
            std::vector<Piece> pieces;
            ASSERT_NO_THROW(pieces = reader.read(c.text)) << errorOf(reader, c.text);
            const Lengths lengths = lengthsOf(pieces);
            EXPECT_NEAR(lengths.feed, c.feed, 1e-3);
            EXPECT_NEAR(lengths.rapid, c.rapid, 1e-3);
        }
    }
}

} // namespace

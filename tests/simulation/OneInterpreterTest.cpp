// The codes both G-code readers follow are one grammar (cutsim/ProgramCodes.h):
// every code, alone and beside every other, is read or refused alike by the
// cut simulation's reader and libcutsim's, and as the grammar says; the peck
// plunge both draw is the grammar's, and the drilling cycles, the modes that
// place every coordinate, the centres of arcs, where G28, G53 and G92 leave
// the axes, the motion in force and laser sections are one interpretation
// of each line (cutsim/LineInterpreter.h over cutsim/DrillCycle.h,
// ProgramModes.h, ArcCentre.h, AxisPlacement.h, MotionMode.h and
// LaserSection.h), over the words of one scanner (cutsim/WordReader.h,
// ProgramWords.h), with one refusal record (cutsim/ProgramRefusal.h): each
// reader only cuts, frames and stamps the pieces its own way.
#include "tests/simulation/ReaderPieces.h"
#include "tests/simulation/ReaderTestSupport.h"
#include "tests/support/ProgramNumberText.h"

#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramRefusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include <string>
#include <vector>

namespace {

using brenwick::test::errorOf;
using brenwick::test::kReaders;
using brenwick::test::Piece;
using brenwick::test::Reader;

// "G92.1" for 921, as a program writes it.
std::string written(std::int32_t tenths)
{
    return cutsim::gCodeName(tenths);
}

// A line of codes after a placed start, with the words G92 needs so that the
// line's verdict is its codes'.
std::string programWith(const std::string& codes)
{
    return "G0 X1 Y1 Z5\n" + codes + "\n";
}

std::string verdicts(const std::string& text)
{
    std::string out;
    for (const Reader& reader : kReaders)
        out += std::string(reader.name) + ": " + errorOf(reader, text) + "\n";
    return out;
}

// Every code from G0 to G99.9 on a line of its own: both readers give one
// verdict, and a code outside the grammar is refused by name.
TEST(OneInterpreter, EveryCodeAloneReadsAlikeInBothReaders)
{
    for (std::int32_t tenths = 0; tenths < 1000; ++tenths) {
        const std::string text = programWith(written(tenths) + (tenths == 920 ? " X0" : ""));
        SCOPED_TRACE(text);
        const std::string simulation = errorOf(kReaders[0], text);
        const std::string deliverable = errorOf(kReaders[1], text);
        EXPECT_EQ(simulation, deliverable) << verdicts(text);
        if (cutsim::isUnfollowedCannedCycle(tenths)) {
            EXPECT_EQ(simulation, "G-code line 2: the canned cycle " + written(tenths) +
                                      " is not followed; write it out as G0/G1 moves");
        } else if (!cutsim::isKnownGCode(tenths)) {
            EXPECT_EQ(simulation, "G-code line 2: unsupported code " + written(tenths));
        } else {
            EXPECT_EQ(simulation, "");
        }
    }
}

// Every pair of known codes on one line: both readers refuse the pairs of
// one modal group with the same words and read the others alike.
TEST(OneInterpreter, EveryPairOfCodesContradictsAlikeInBothReaders)
{
    for (std::int32_t first : cutsim::kKnownGCodes) {
        for (std::int32_t second : cutsim::kKnownGCodes) {
            // G92 and G4 take the line's axis words as their own.
            if (first == 920 || second == 920 || first == 40 || second == 40)
                continue;
            const std::string text = programWith(written(first) + " " + written(second));
            SCOPED_TRACE(text);
            const std::string simulation = errorOf(kReaders[0], text);
            EXPECT_EQ(simulation, errorOf(kReaders[1], text)) << verdicts(text);
            if (cutsim::codesContradict(first, second)) {
                EXPECT_EQ(simulation, "G-code line 2: " + written(first) + " and " +
                                          written(second) + " contradict each other");
            }
        }
    }
}

// The peck cycles' plunges over a seeded family of R, bottom and Q: both
// readers draw the grammar's plunge, piece for piece.
TEST(OneInterpreter, PeckPlungesAreTheGrammarsInBothReaders)
{
    std::uint32_t seed = 1049;
    const auto next = [&seed](double low, double high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (int k = 0; k < 40; ++k) {
        const bool deep = k % 2 == 0;
        const double r = std::round(next(0.5, 4.0) * 100.0) / 100.0;
        const double bottom = -std::round(next(0.5, 12.0) * 100.0) / 100.0;
        const double q = std::round(next(0.3, 3.0) * 100.0) / 100.0;
        const std::string text = "G0 X0 Y0 Z8\nG99 " + std::string(deep ? "G83" : "G73") +
                                 " X3 Y2 Z" + brenwick::test::numberText(bottom) + " R" +
                                 brenwick::test::numberText(r) + " Q" +
                                 brenwick::test::numberText(q) + " F100\n";
        SCOPED_TRACE(text);
        std::vector<double> expected;
        cutsim::peckDown(r, bottom, q, deep, [&](bool, double z) { expected.push_back(z); });
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            std::vector<Piece> pieces;
            ASSERT_NO_THROW(pieces = reader.read(text)) << errorOf(reader, text);
            std::vector<double> plunge;
            for (const Piece& piece : brenwick::test::piecesOfLine(pieces, 2)) {
                const bool atHole =
                    std::abs(piece.end.x - 3.0) < 1e-6 && std::abs(piece.start.x - 3.0) < 1e-6;
                if (atHole)
                    plunge.push_back(piece.end.z);
            }
            // Down to R, the grammar's plunge, back to R (G99).
            ASSERT_EQ(plunge.size(), expected.size() + 2);
            EXPECT_NEAR(plunge.front(), r, 1e-5);
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR(plunge[i + 1], expected[i], 1e-5) << "piece " << i;
            EXPECT_NEAR(plunge.back(), r, 1e-5);
        }
    }
}

// A depth that is a whole number of pecks: the plunge counts its pecks alike
// whether the reader holds R, the bottom and Q in double or in float (where
// 2.15 - 8 x 0.37 lies a hair above -0.81), over a seeded family of such
// depths, and both readers draw the same plunge of one.
TEST(OneInterpreter, PecksOfAWholeDepthCountAlikeInEveryNumberType)
{
    const auto pecks = [](double r, double bottom, double q) {
        int count = 0;
        cutsim::peckDown(r, bottom, q, false, [&](bool rapid, double) { count += rapid ? 0 : 1; });
        return count;
    };
    const auto inFloat = [](double value) {
        return static_cast<double>(static_cast<float>(value));
    };
    // Eight pecks, the last to the bottom; never a ninth of no depth.
    EXPECT_EQ(pecks(2.15, -0.81, 0.37), 8);
    EXPECT_EQ(pecks(inFloat(2.15), inFloat(-0.81), inFloat(0.37)), 8);
    std::uint32_t seed = 1051;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int k = 0; k < 2000; ++k) {
        const int rHundredths = next(2000) - 500;
        const int qHundredths = 1 + next(300);
        const int n = 1 + next(40);
        const double r = rHundredths / 100.0, q = qHundredths / 100.0;
        const double bottom = (rHundredths - n * qHundredths) / 100.0;
        SCOPED_TRACE("R" + std::to_string(r) + " Z" + std::to_string(bottom) + " Q" +
                     std::to_string(q));
        EXPECT_EQ(pecks(r, bottom, q), n);
        EXPECT_EQ(pecks(inFloat(r), inFloat(bottom), inFloat(q)), n);
    }
    const std::string text = "G0 X0 Y0 Z8\nG99 G73 X3 Y2 Z-0.81 R2.15 Q0.37 F100\n";
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        int plunges = 0;
        for (const Piece& piece : brenwick::test::piecesOfLine(reader.read(text), 2))
            plunges += !piece.rapid && piece.end.z < piece.start.z - 1e-9 ? 1 : 0;
        // R is reached at rapid: the feeds down are the pecks.
        EXPECT_EQ(plunges, 8);
    }
}

// The pieces as lines of text, for a failure's message.
std::string drawn(const std::vector<Piece>& pieces)
{
    std::string out;
    for (const Piece& piece : pieces)
        out += std::to_string(piece.line) + (piece.rapid ? " rapid " : " feed ") +
               brenwick::test::numberText(piece.end.x) + " " +
               brenwick::test::numberText(piece.end.y) + " " +
               brenwick::test::numberText(piece.end.z) + "\n";
    return out;
}

// The pieces that move the tool: the simulation leaves out a move to where
// the tool stands, libcutsim keeps it.
std::vector<Piece> moving(const std::vector<Piece>& pieces)
{
    std::vector<Piece> out;
    glm::dvec3 at(0.0);
    for (const Piece& piece : pieces) {
        if (glm::distance(piece.end, at) > 1e-9)
            out.push_back(piece);
        at = piece.end;
    }
    return out;
}

// Where each moving line leaves the tool: its last piece.
std::vector<Piece> lineEnds(const std::vector<Piece>& pieces)
{
    std::vector<Piece> ends;
    for (const Piece& piece : moving(pieces)) {
        if (!ends.empty() && ends.back().line == piece.line)
            ends.back() = piece;
        else
            ends.push_back(piece);
    }
    return ends;
}

// The words of seeded programs: choices and lengths in hundredths.
class SeededWords
{
public:
    explicit SeededWords(std::uint32_t seed) : m_seed(seed) {}

    int next(int n)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<int>((m_seed >> 8) % static_cast<std::uint32_t>(n));
    }

    std::string length(int low, int high)
    {
        return brenwick::test::numberText((low + next((high - low) * 100 + 1)) / 100.0);
    }

private:
    std::uint32_t m_seed;
};

// Both readers refuse the text with the same words, or make of it what
// `view` keeps alike: the same lines, kinds and ends. True when refused.
bool readAlike(const std::string& text, std::vector<Piece> (*view)(const std::vector<Piece>&))
{
    SCOPED_TRACE(text);
    const std::string simulation = errorOf(kReaders[0], text);
    EXPECT_EQ(simulation, errorOf(kReaders[1], text)) << verdicts(text);
    if (!simulation.empty())
        return true;
    const std::vector<Piece> a = view(kReaders[0].read(text));
    const std::vector<Piece> b = view(kReaders[1].read(text));
    EXPECT_EQ(a.size(), b.size()) << drawn(a) << "--\n" << drawn(b);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        EXPECT_EQ(a[i].line, b[i].line);
        EXPECT_EQ(a[i].rapid, b[i].rapid);
        // libcutsim reads in float: a few micrometres on 250 mm.
        EXPECT_NEAR(glm::distance(a[i].end, b[i].end), 0.0, 1e-4);
    }
    return false;
}

// A seeded family of drilling programs: each cycle code with G98 or G99,
// millimetres or inches, with and without a G92 offset, from a start above
// or below R, holes that keep R, Z and Q from the hole before, and now and
// then a refused line (R under its bottom, a peck of 0, a hole in G91 or
// G18, a turn of A). Both readers draw the same moves piece for piece, or
// refuse with the same words.
TEST(OneInterpreter, DrillCyclesReadAlikeInBothReaders)
{
    SeededWords words(1061);
    const char* const cycles[] = {"G81", "G82", "G73", "G83"};
    const char* const refusals[] = {"", "", "", "", "", "G91 ", "G18 ", "A5 "};
    int refused = 0;
    for (int k = 0; k < 120; ++k) {
        const std::string cycle = cycles[words.next(4)];
        const bool peck = cycle == "G73" || cycle == "G83";
        std::string text = words.next(2) ? "G20\n" : "G21\n";
        text += "G0 X" + words.length(-5, 5) + " Y" + words.length(-5, 5) + " Z" +
                words.length(-2, 9) + "\n";
        if (words.next(3) == 0)
            text += "G92 X" + words.length(-3, 3) + " Z" + words.length(-3, 3) + "\n";
        text += std::string(words.next(2) ? "G98 " : "G99 ") + cycle + " X" + words.length(-6, 6) +
                " Y" + words.length(-6, 6) + " Z-" + words.length(1, 8) + " R" +
                words.length(0, 4) + (peck ? " Q" + words.length(0, 3) : std::string()) + " F100\n";
        for (int hole = words.next(4); hole > 0; --hole) {
            text += refusals[words.next(8)] + std::string("X") + words.length(-6, 6) +
                    (words.next(2) ? " Y" + words.length(-6, 6) : "") +
                    (words.next(3) == 0 ? " R" + words.length(-1, 3) : "") + "\n";
        }
        text += "G80\nG0 Z10\n";
        refused += readAlike(text, moving) ? 1 : 0;
    }
    // The family holds read programs and refused ones both.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 120);
}

// A seeded family of programs over the modes: inches and millimetres,
// absolute and relative distances, G92 offsets set and cancelled, full
// circles in each plane with centres relative or absolute (G90.1), moves
// naming any of X, Y and Z, and now and then a G92 with no axis word. Both
// readers leave each line where the other does, or refuse it with the same
// words.
TEST(OneInterpreter, ModesPlaceEveryLineAlikeInBothReaders)
{
    SeededWords words(1063);
    const char* const modes[] = {"G20",   "G21", "G90", "G91", "G92.1", "G90.1",
                                 "G91.1", "G17", "G18", "G19", "G92"};
    int refused = 0;
    for (int k = 0; k < 150; ++k) {
        std::string text = "G21 G90 G0 X" + words.length(-5, 5) + " Y" + words.length(-5, 5) +
                           " Z" + words.length(0, 9) + "\n";
        std::string plane = "IJ"; // the centre letters of the plane in force
        for (int line = 0; line < 8; ++line) {
            const int kind = words.next(4);
            if (kind == 0) {
                const std::string mode = modes[words.next(11)];
                plane = mode == "G18" ? "IK" : mode == "G19" ? "JK" : mode == "G17" ? "IJ" : plane;
                text += mode + "\n";
            } else if (kind == 1) {
                text += "G92 X" + words.length(-4, 4) +
                        (words.next(2) ? " Z" + words.length(-4, 4) : "") + "\n";
            } else if (kind == 2) {
                text += std::string(words.next(2) ? "G2 " : "G3 ") + plane[0] + words.length(1, 3) +
                        " " + plane[1] + words.length(-3, 3) + "\n";
            } else {
                text += std::string(words.next(2) ? "G0" : "G1") +
                        (words.next(2) ? " X" + words.length(-9, 9) : "") +
                        (words.next(2) ? " Y" + words.length(-9, 9) : "") + " Z" +
                        words.length(-3, 9) + "\n";
            }
        }
        refused += readAlike(text, lineEnds) ? 1 : 0;
    }
    // The family holds read programs and refused ones both.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 150);
}

// How far a point lies from the nearest of the pieces.
double distanceToPieces(const glm::dvec3& p, const std::vector<Piece>& pieces)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const Piece& piece : pieces) {
        const glm::dvec3 d = piece.end - piece.start;
        const double length2 = glm::dot(d, d);
        const double t =
            length2 > 0.0 ? std::clamp(glm::dot(p - piece.start, d) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, glm::distance(p, piece.start + t * d));
    }
    return nearest;
}

// Every piece end of one reader's line lies on the other reader's pieces of
// that line, within the chords' gap to their arc: two readers that cut an
// arc into other pieces still draw one arc when they agree on its centre.
void expectOneArcPerLine(const std::vector<Piece>& a, const std::vector<Piece>& b)
{
    for (int side = 0; side < 2; ++side) {
        const std::vector<Piece>& from = side == 0 ? a : b;
        const std::vector<Piece>& onto = side == 0 ? b : a;
        const double slack = kReaders[1 - side].chordError + 1e-3;
        for (const Piece& piece : from) {
            std::vector<Piece> sameLine;
            for (const Piece& other : onto) {
                if (other.line == piece.line)
                    sameLine.push_back(other);
            }
            SCOPED_TRACE(std::string(kReaders[side].name) + " line " + std::to_string(piece.line));
            EXPECT_LE(distanceToPieces(piece.end, sameLine), slack);
        }
    }
}

// Two refusals alike but for the last digit of the lengths they name:
// libcutsim measures in float, the simulation in double.
bool sameWordsAndLengths(const std::string& a, const std::string& b)
{
    std::istringstream wordsA(a), wordsB(b);
    std::string wordA, wordB;
    while (wordsA >> wordA) {
        if (!(wordsB >> wordB))
            return false;
        double lengthA = 0.0, lengthB = 0.0;
        const auto readA = std::from_chars(wordA.data(), wordA.data() + wordA.size(), lengthA);
        const auto readB = std::from_chars(wordB.data(), wordB.data() + wordB.size(), lengthB);
        const bool lengths = readA.ec == std::errc() && readB.ec == std::errc() &&
                             readA.ptr == wordA.data() + wordA.size() &&
                             readB.ptr == wordB.data() + wordB.size();
        if (lengths ? std::abs(lengthA - lengthB) > 2e-3 : wordA != wordB)
            return false;
    }
    return !(wordsB >> wordB);
}

// One seeded arc line in the plane `plane` (0 G17, 1 G18, 2 G19): half and
// quarter circles by centre offsets from a relative end (on the circle
// wherever the tool stands), full circles by one or both centre words,
// radius arcs of either sign that may fall short of their chord, ends off
// their circle, and centre letters off the plane.
std::string arcLine(SeededWords& words, int plane)
{
    const char* const ends[] = {"XY", "XZ", "YZ"};
    const char* const centres[] = {"IJ", "IK", "JK"};
    const char* const offPlane[] = {"K", "J", "I"};
    const std::string g = words.next(2) ? "G2 " : "G3 ";
    const char eu = ends[plane][0], ev = ends[plane][1];
    const char cu = centres[plane][0], cv = centres[plane][1];
    const int i = (words.next(2) ? 1 : -1) * (50 + words.next(300));
    const int j = words.next(400) - 200;
    const auto hundredths = [](int value) { return brenwick::test::numberText(value / 100.0); };
    const std::string centre =
        std::string(1, cu) + hundredths(i) + " " + std::string(1, cv) + hundredths(j);
    switch (words.next(7)) {
    case 0: // the half circle opposite the start
        return "G91 " + g + eu + hundredths(2 * i) + " " + ev + hundredths(2 * j) + " " + centre +
               "\nG90";
    case 1: // a quarter circle
        return "G91 " + g + eu + hundredths(i + j) + " " + ev + hundredths(j - i) + " " + centre +
               "\nG90";
    case 2: // a full circle, or one word only (refused after G90.1)
        return words.next(3) ? g + centre : g + std::string(1, cv) + hundredths(j);
    case 3: // an end well off its circle
        return "G91 " + g + eu + hundredths(2 * i + 150) + " " + ev + hundredths(2 * j) + " " +
               centre + "\nG90";
    case 4: // centre letters off the plane and no end point
        return g + offPlane[plane] + hundredths(i) + " " + offPlane[plane] + hundredths(j);
    default: // a radius arc, at times too short for its chord
        return g + eu + words.length(-6, 6) + " " + ev + words.length(-6, 6) + " R" +
               (words.next(3) ? "" : "-") + words.length(0, 6);
    }
}

// A seeded family of arc programs in each plane, in inches and
// millimetres, with relative or absolute centres (G90.1) and now and then a
// G92 offset: both readers refuse each arc with the same words, or leave
// every line where the other does and draw the same arcs.
TEST(OneInterpreter, ArcCentresReadAlikeInBothReaders)
{
    SeededWords words(1069);
    const char* const planes[] = {"G17", "G18", "G19"};
    int refused = 0;
    for (int k = 0; k < 300; ++k) {
        std::string text = std::string(words.next(3) ? "G21" : "G20") + " G90 G0 X" +
                           words.length(-5, 5) + " Y" + words.length(-5, 5) + " Z" +
                           words.length(0, 9) + "\nG1 F300\n";
        if (words.next(3) == 0)
            text += "G92 X" + words.length(-4, 4) + " Y" + words.length(-4, 4) + "\n";
        for (int line = words.next(2); line < 2; ++line) {
            const int plane = words.next(3);
            text += std::string(planes[plane]) + (words.next(4) ? " G91.1\n" : " G90.1\n");
            text += arcLine(words, plane) + "\n";
        }
        SCOPED_TRACE(text);
        const std::string simulation = errorOf(kReaders[0], text);
        EXPECT_TRUE(sameWordsAndLengths(simulation, errorOf(kReaders[1], text))) << verdicts(text);
        if (!simulation.empty()) {
            ++refused;
            continue;
        }
        readAlike(text, lineEnds);
        expectOneArcPerLine(moving(kReaders[0].read(text)), moving(kReaders[1].read(text)));
    }
    // The family holds read programs and refused ones both.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
}

// A seeded family of programs over G28 homes and G53 moves, absolute and
// relative moves, arcs, and G92 offsets naming linear axes, A, or none:
// both readers refuse a line that would go from where the machine put an
// axis, and a G92 they cannot read, with the same words, and leave every
// other line where the other does.
TEST(OneInterpreter, PlacementAndOffsetsReadAlikeInBothReaders)
{
    SeededWords words(1087);
    const char* const letters[] = {" X", " Y", " Z"};
    int refused = 0;
    for (int k = 0; k < 200; ++k) {
        std::string text = "G21 G90 G0 X" + words.length(-5, 5) + " Y" + words.length(-5, 5) +
                           " Z" + words.length(0, 9) + "\n";
        for (int line = 0; line < 6; ++line) {
            std::string axes;
            for (const char* letter : letters) {
                if (words.next(3) == 0)
                    axes += letter + words.length(-5, 5);
            }
            switch (words.next(7)) {
            case 0:
                text += "G28" + axes + "\n";
                break;
            case 1:
                text += "G53 G0" + (axes.empty() ? std::string(" Z0") : axes) +
                        (words.next(6) ? "" : " A5") + "\n";
                break;
            case 2:
                text += "G92" + axes + (words.next(5) ? "" : " A" + words.length(0, 9)) + "\n";
                break;
            case 3:
                text += "G2 I" + words.length(1, 3) + "\n";
                break;
            case 4:
                text += std::string(words.next(2) ? "G91" : "G90") + "\n";
                break;
            default:
                text += "G1" + (axes.empty() ? std::string(" Z1") : axes) + " F200\n";
                break;
            }
        }
        refused += readAlike(text, lineEnds) ? 1 : 0;
    }
    // The family holds read programs and refused ones both.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 200);
}

// The motion in force over a seeded family: axis words before any motion
// code, bare axis lines after G0 to G3, drilling cycles and G80, and G92 or
// G28 lines with a motion code or an A word beside them. Both readers move
// each line alike or refuse it with the same words.
TEST(OneInterpreter, MotionInForceReadsAlikeInBothReaders)
{
    SeededWords words(1091);
    const char* const motions[] = {"G0 ", "G1 ", "G2 ", "G3 ", "G80 ", ""};
    int refused = 0;
    for (int k = 0; k < 200; ++k) {
        std::string text = words.next(2) ? "G21\n" : "G21 G0 Z5\n";
        for (int line = 0; line < 6; ++line) {
            const std::string xy = "X" + words.length(-5, 5) + " Y" + words.length(-5, 5);
            switch (words.next(6)) {
            case 0:
                text += "G99 G81 " + xy + " Z-2 R1\n";
                break;
            case 1:
                text +=
                    std::string("G92 ") + (words.next(3) ? "" : motions[words.next(4)]) + xy + "\n";
                break;
            case 2:
                text += std::string("G28 ") + (words.next(3) ? "" : motions[words.next(4)]) + "Z" +
                        words.length(5, 9) + (words.next(4) ? "" : " A5") + "\n";
                break;
            default: {
                const std::string motion = motions[words.next(6)];
                text += motion + xy +
                        (motion == "G2 " || motion == "G3 " || !words.next(4)
                             ? " I" + words.length(1, 3)
                             : std::string()) +
                        "\n";
            }
            }
        }
        refused += readAlike(text, lineEnds) ? 1 : 0;
    }
    // The family holds read programs and refused ones both.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 200);
}

// What the motion in force makes of the lines the readers once read apart:
// both readers give each case's reading.
TEST(OneInterpreter, MotionCasesOnceReadApartHaveOneReading)
{
    struct Case
    {
        const char* text;
        const char* error; // "" when read
        int rapids;        // the lines that end in a rapid, when read
        int feeds;         // the lines that end in a feed
    };
    const Case cases[] = {
        // The machine starts in G0: axis words before any motion code rapid.
        {"G21\nX5 Y5 Z5\nZ2\n", "", 2, 0},
        // A motion code beside G92 or G28 would take their axis words too.
        {"G0 X1\nG92 G2 X1\nX4 Y4\n", "G-code line 2: G92 and G2 both take the line's axis words",
         0, 0},
        {"G0 X1\nG1 G28 Z5\n", "G-code line 2: G28 and G1 both take the line's axis words", 0, 0},
        // G28 places only the linear axes, as G53 does.
        {"G0 X1\nG28 Z5 A5\n", "G-code line 2: G28 on a rotary axis is not supported", 0, 0},
        // G80 leaves no motion for a line of axis words, but G28 needs none.
        {"G0 Z5\nG81 X1 Y1 Z-3 R1\nG80\nG28 Z9\n", "", 3, 0},
        // A centre word alone in G2 is a full circle, on its own line too.
        {"G1 X1 F100\nG2 I1\nI1\n", "", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            EXPECT_EQ(errorOf(reader, c.text), c.error);
            if (*c.error != '\0')
                continue;
            int rapids = 0, feeds = 0;
            for (const Piece& piece : lineEnds(reader.read(c.text)))
                ++(piece.rapid ? rapids : feeds);
            EXPECT_EQ(rapids, c.rapids);
            EXPECT_EQ(feeds, c.feeds);
        }
    }
}

// The words of a seeded family of lines as other posts and hands write
// them: packed or apart, lower case, blanks and tabs inside numbers and
// after letters, nested comments, checksums, and now and then a letter
// twice, a letter without its number, a second sign or point, or a
// parameter. Both readers scan them with one scanner: they end each line
// alike or refuse it with the same words (each reader words its own number
// errors, on the same line).
TEST(OneInterpreter, WordFormsReadAlikeInBothReaders)
{
    SeededWords words(1093);
    const char* const faults[] = {"", "", "", "", "", "", " Y", " X1.2.5", " Z+-1", " #1", " X[1]"};
    int refused = 0;
    for (int k = 0; k < 200; ++k) {
        std::string text = "G21 G90 G0 Z5\nG1 F200\n";
        for (int line = 0; line < 5; ++line) {
            std::string out = words.next(2) ? "G1" : "g1";
            for (const char letter : {'X', 'Y', 'Z'}) {
                if (words.next(3) == 0)
                    continue;
                const std::string number = words.length(-9, 9);
                const int form = words.next(6);
                const std::string written =
                    form == 0   ? std::string(1, static_cast<char>(letter + 32)) + number
                    : form == 1 ? std::string(1, letter) + " " + number
                    : form == 2 ? std::string(1, letter) + "\t" + number
                    : form == 3 ? std::string(1, letter) + "0" + number + " (a (b) c)"
                                : std::string(1, letter) + number;
                out += (words.next(2) ? " " : "") + written;
                if (words.next(8) == 0)
                    out += " " + std::string(1, letter) + words.length(-9, 9);
            }
            out += faults[words.next(11)];
            if (words.next(5) == 0)
                out += words.next(2) ? "*42" : " ; note X9";
            text += out + "\n";
        }
        SCOPED_TRACE(text);
        const std::string simulation = errorOf(kReaders[0], text);
        const std::string deliverable = errorOf(kReaders[1], text);
        EXPECT_EQ(simulation.empty(), deliverable.empty()) << verdicts(text);
        if (!simulation.empty()) {
            ++refused;
            const bool numberError = simulation.find("number after") != std::string::npos;
            const auto lineOf = [](const std::string& error) {
                return error.substr(0, error.find_first_of(",:"));
            };
            EXPECT_EQ(numberError ? lineOf(simulation) : simulation,
                      numberError ? lineOf(deliverable) : deliverable)
                << verdicts(text);
            continue;
        }
        readAlike(text, lineEnds);
    }
    // The family holds read programs and refused ones both.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 200);
}

// Word forms the two readers once read apart, now one reading.
TEST(OneInterpreter, WordFormsOnceReadApartHaveOneReading)
{
    struct Case
    {
        const char* text;
        double x;          // where the line leaves X, when read
        const char* error; // how both refusals start, or ""
    };
    const Case cases[] = {
        // An exponent is neither the number's own nor an E word: refused.
        {"G1 X1e1 F100\n", 0.0, "G-code line 1, column 4: the number after X has an exponent"},
        // Two words of one letter: refused rather than either guessed.
        {"G1 X1 X3 F100\n", 0.0, "G-code line 1, column 7: a second X word"},
        // A second sign is no number: "Y+-2" was read as Y-2 by one reader.
        {"G1 X1 Y+-2 F100\n", 0.0, "G-code line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            const std::string error = errorOf(reader, c.text);
            if (*c.error != '\0') {
                EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
                continue;
            }
            ASSERT_EQ(error, "");
            const std::vector<Piece> ends = lineEnds(reader.read(c.text));
            ASSERT_FALSE(ends.empty());
            EXPECT_NEAR(ends.back().end.x, c.x, 1e-5);
        }
    }
}

// Laser sections and tool words together: both readers give each moving
// line the same tool.
TEST(OneInterpreter, LaserSectionsGiveEachLineOneTool)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::vector<std::int32_t> tools; // of each moving line
    };
    const std::int32_t beam = cutsim::kLaserToolNumber;
    const Case cases[] = {
        {"a section between two cutter moves",
         "T2\nG1 X1\nM321\nG1 X2\nM322\nG1 X3\n",
         {2, beam, 2}},
        {"T then M321 on one line opens the section", "T2 M321\nG1 X1\nM322\nG1 X2\n", {beam, 2}},
        {"a T word ends the section", "T1\nM321\nG1 X1\nT2\nG1 X2\nM322\nG1 X3\n", {beam, 2, 2}},
        {"a second M321 keeps the first one's cutter",
         "T4\nM321\nM321\nG1 X1\nM322\nG1 X2\n",
         {beam, 4}},
        {"M322 outside a section changes nothing", "T3\nM322\nG1 X1\n", {3}},
        {"a T word rounds", "T2.5\nG1 X1\nT-1.4\nG1 X2\n", {3, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            std::vector<std::int32_t> tools;
            for (const Piece& piece : lineEnds(reader.read(c.text)))
                tools.push_back(piece.tool);
            EXPECT_EQ(tools, c.tools);
        }
    }
}

// A seeded family of job headers' tool markers, their fields in any order
// and now and then given twice (the first counts): both readers find the
// same tools with the same diameter and flute length.
TEST(OneInterpreter, HeaderToolFieldsReadAlikeInBothReaders)
{
    SeededWords words(1097);
    for (int k = 0; k < 60; ++k) {
        std::string text;
        for (int tool = 1 + words.next(3); tool > 0; --tool) {
            std::vector<std::string> fields = {
                "number=" + std::to_string(1 + words.next(9)), "diameter=" + words.length(1, 12),
                "flutelength=" + words.length(5, 30), "type=flat end"};
            if (words.next(3) == 0)
                fields.push_back(words.next(2) ? "diameter=" + words.length(1, 12)
                                               : "flutelength=" + words.length(5, 30));
            for (std::size_t i = fields.size() - 1; i > 0; --i)
                std::swap(fields[i],
                          fields[static_cast<std::size_t>(words.next(static_cast<int>(i) + 1))]);
            text += ";@KSW|TOOL|";
            for (const std::string& field : fields)
                text += field + "|";
            text.back() = '\n';
        }
        text += "G1 X1 F100\n";
        SCOPED_TRACE(text);
        const tridexel::ParsedProgram simulation = tridexel::parseProgram(text, {});
        const cutsim::CNC deliverable(text, "tools.nc", false, false, false, false);
        ASSERT_EQ(simulation.tools.size(), deliverable.toolIndex.size());
        for (const auto& [number, tool] : simulation.tools) {
            SCOPED_TRACE(number);
            ASSERT_EQ(deliverable.toolIndex.count(number), 1u);
            const cutsim::CNCToolInfo& other = deliverable.tools[deliverable.toolIndex.at(number)];
            EXPECT_NEAR(2.0 * tool.radius, other.diameter, 1e-5);
            EXPECT_NEAR(tool.fluteLength, other.fluteLength, 1e-5);
        }
    }
}

// A line either reader refuses is one record in both: the same line and the
// same reason, whatever part of the reading refuses it.
TEST(OneInterpreter, RefusalsAreOneRecordInBothReaders)
{
    const char* const texts[] = {
        "G0 Z5\nG84 X1 Y1 Z-3 R2\n",          // a canned cycle not followed
        "G1 X1\nG1 X2 E3\n",                  // a letter not known
        "G1 X1\nG1 X20 Y\n",                  // a word without its number
        "G0 Z5\nG81 X1 Y1 Z3 R1\n",           // a hole above its R
        "G1 X10\nG2 X20 Y0 I10 J0\n",         // an arc's end off its circle
        "G28 X0\nG92 X5\n",                   // G92 from the machine's X
        "G0 Z5\nG81 X1 Y1 Z-3 R1\nG80\nX5\n", // no motion after G80
        "G0 X1\nG92 G1 X2\n",                 // G92 beside a motion code
        "#1=5\n",                             // a parameter
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::vector<cutsim::ProgramRefusal> refusals;
        for (const Reader& reader : kReaders) {
            try {
                reader.read(text);
                ADD_FAILURE() << reader.name << " read it";
            } catch (const cutsim::ProgramRefusal& refusal) {
                refusals.push_back(refusal);
            } catch (const std::exception& other) {
                ADD_FAILURE() << reader.name << " threw another kind: " << other.what();
            }
        }
        ASSERT_EQ(refusals.size(), 2u);
        EXPECT_EQ(refusals[0].line(), refusals[1].line());
        EXPECT_EQ(refusals[0].reason(), refusals[1].reason());
        EXPECT_STREQ(refusals[0].what(), refusals[1].what());
    }
}

// The job fixtures, our exporter's and hand-written ones with their headers,
// CR LF line ends and laser sections: both readers refuse alike or end
// every line alike.
TEST(OneInterpreter, JobFixturesReadAlikeInBothReaders)
{
    for (const char* name : {"plate-job.nc", "handwritten-crlf.nc", "laser-crlf.nc"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readAlike(brenwick::test::simulationFixture(name), lineEnds));
    }
}

} // namespace

// Where an arc's end closes it: an end within 1e-5 mm of its start is a
// whole turn, a farther one the angle to it, to every reader of an arc
// (cutsim::arcSweep): libcutsim, the cut simulation, the program's time and
// its reach past the stock's sides.
#include "tests/simulation/ReaderPieces.h"

#include "geometry/MathConstants.h"
#include "toolpath/gcode/ProgramBurns.h"
#include "toolpath/gcode/ProgramTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using brenwick::test::Piece;
using brenwick::test::Reader;

// A clockwise arc of radius 10 about the origin from (10, 0), ending at
// y: below 0 past its start, above 0 short of it.
struct ArcEnd
{
    const char* name;
    const char* y;
    bool wholeTurn;
};

constexpr ArcEnd kEnds[] = {
    {"at its start", "0", true},
    {"0.000005 mm past its start", "-0.000005", true},
    {"0.000005 mm short of its start", "0.000005", true},
    {"0.00002 mm past its start", "-0.00002", false},
    {"0.00002 mm short of its start", "0.00002", true},
};

constexpr double kRadius = 10.0;
constexpr double kFeed = 600.0; // mm/min
const std::string kBefore = "G21 G90 G17\nG0 X10 Y0 Z0\nG1 F600\n";

std::string arcLine(const ArcEnd& end)
{
    return std::string("G2 X10 Y") + end.y + " I-10 J0\n";
}

double lengthOfLine(const Reader& reader, const std::string& program, std::uint64_t line)
{
    double length = 0.0;
    for (const Piece& piece : reader.read(program))
        if (piece.line == line)
            length += glm::distance(piece.start, piece.end);
    return length;
}

} // namespace

TEST(OneArcSweep, ArcsEndingNearTheirStartReadAlike)
{
    const double wholeTurn = Math::kTwoPi * kRadius;
    // The stock's sides lie 5 mm inside the whole circle, around the start.
    const glm::AABB stock(glm::vec3(-5.0f, -5.0f, -1.0f), glm::vec3(15.0f, 5.0f, 1.0f));
    for (const ArcEnd& end : kEnds) {
        const std::string program = kBefore + arcLine(end);
        const double expected = end.wholeTurn ? wholeTurn : 0.00002;
        for (const Reader& reader : brenwick::test::kReaders)
            EXPECT_NEAR(lengthOfLine(reader, program, 4), expected, 0.1)
                << reader.name << ", an arc ending " << end.name;
        const double seconds =
            gcode::programSeconds(program, 3000.0) - gcode::programSeconds(kBefore, 3000.0);
        EXPECT_NEAR(seconds * kFeed / 60.0, expected, 1e-6 * wholeTurn)
            << "the time, an arc ending " << end.name;
        EXPECT_NEAR(gcode::cutBeyondSides(program, stock), end.wholeTurn ? 5.0 : 0.0, 1e-3)
            << "the reach past the sides, an arc ending " << end.name;
    }
}

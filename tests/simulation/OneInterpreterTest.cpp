// The codes both G-code readers follow are one grammar (cutsim/ProgramCodes.h):
// every code, alone and beside every other, is read or refused alike by the
// cut simulation's reader and libcutsim's, and as the grammar says; the peck
// plunge both draw is the grammar's.
#include "tests/simulation/ReaderPieces.h"
#include "tests/support/ProgramNumberText.h"

#include "cutsim/ProgramCodes.h"

#include <gtest/gtest.h>

#include <cmath>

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
    std::uint32_t seed = 206;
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

} // namespace

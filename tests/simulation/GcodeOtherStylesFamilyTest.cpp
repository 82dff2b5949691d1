// Programs in other posts' writing styles, seeded, read by both G-code
// readers (the cut simulation's, and libcutsim's, which draws an opened
// program's preview) and judged against the path the generator meant:
// every step ends where it should, arcs stay within the reader's chord
// error of the true circle and turn the true way and amount, drilling
// cycle holes reach their bottom.
#include "tests/simulation/OtherStylePrograms.h"
#include "tests/simulation/ReaderPieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using brenwick::test::kReaders;
using brenwick::test::OtherStyle;
using brenwick::test::Piece;
using brenwick::test::piecesOfLine;
using brenwick::test::Reader;
using brenwick::test::TrueStep;

// Positions are written with 3 decimals (mm) or 4 (inch, 0.00127 mm); an
// arc's radius adds the rounding of its centre (from R, more for a short
// chord) to that of its start.
constexpr double kPlaceTolerance = 0.003;
constexpr double kRadiusTolerance = 0.01;

// What is wrong with the reading of one step, or "".
std::string judgeStep(const TrueStep& step, const std::vector<Piece>& pieces, double chordError)
{
    if (pieces.empty())
        return "no move";
    const glm::dvec3 end = pieces.back().end;
    if (glm::length(end - step.end) > kPlaceTolerance)
        return "ends " + std::to_string(glm::length(end - step.end)) + " mm off";
    if (step.kind == TrueStep::Kind::Drill) {
        glm::dvec3 deepest = pieces.front().end;
        for (const Piece& piece : pieces)
            deepest = piece.end.z < deepest.z ? piece.end : deepest;
        const glm::dvec3 bottom(step.end.x, step.end.y, step.bottom);
        if (glm::length(deepest - bottom) > kPlaceTolerance)
            return "the hole's bottom is " + std::to_string(glm::length(deepest - bottom)) +
                   " mm off";
        return "";
    }
    if (step.kind != TrueStep::Kind::Arc)
        return "";
    const int u = step.plane == 19 ? 1 : 0;
    const int v = step.plane == 17 ? 1 : 2;
    double turned = 0.0;
    for (const Piece& piece : pieces) {
        const glm::dvec2 a(piece.start[u] - step.centre[u], piece.start[v] - step.centre[v]);
        const glm::dvec2 b(piece.end[u] - step.centre[u], piece.end[v] - step.centre[v]);
        if (std::fabs(glm::length(b) - step.radius) > kRadiusTolerance)
            return "a point " + std::to_string(glm::length(b) - step.radius) + " mm off the arc";
        const double chord = glm::length(b - a);
        if (chord * chord / (8.0 * step.radius) > chordError)
            return "a chord " + std::to_string(chord) + " mm long";
        turned += std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
    }
    if (std::fabs(turned - step.sweep) > 0.01)
        return "turns " + std::to_string(turned) + " rad, not " + std::to_string(step.sweep);
    return "";
}

TEST(GcodeOtherStylesFamily, EveryStepEndsWhereTheProgramSays)
{
    for (const Reader& reader : kReaders) {
        for (const OtherStyle& style : brenwick::test::otherStyles()) {
            int wrong = 0;
            for (std::uint32_t seed = 1; seed <= 8; ++seed) {
                // Drilling cycles are followed in G90 only.
                std::vector<TrueStep> steps = brenwick::test::truePath(seed, !style.incremental);
                const std::string text = brenwick::test::OtherStyleWriter(style).write(steps);
                const std::string where =
                    std::string(reader.name) + ", " + style.name + ", seed " + std::to_string(seed);
                std::vector<Piece> pieces;
                try {
                    pieces = reader.read(text);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << where << ": refused: " << e.what() << "\n" << text;
                    ++wrong;
                    continue;
                }
                for (std::size_t k = 0; k < steps.size(); ++k) {
                    const std::string fault =
                        judgeStep(steps[k], piecesOfLine(pieces, steps[k].line), reader.chordError);
                    if (!fault.empty()) {
                        ADD_FAILURE() << where << ", line " << steps[k].line << " (step " << k
                                      << "): " << fault << "\n"
                                      << text;
                        ++wrong;
                        break;
                    }
                }
            }
            std::printf("GcodeOtherStylesFamily: %-15s %-48s %d of 8 programs read wrong\n",
                        reader.name, style.name, wrong);
        }
    }
}

} // namespace

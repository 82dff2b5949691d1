/*
 * Rewrites a program's move list so that a move between two points of the same rotary toolpath
 * becomes a row of short pieces with interpolated angles. Both end points are turned back by their
 * own A angle, joined by a straight line in that unturned frame, and the points on the line are
 * turned forward again. Other moves after the first are copied with cutStart worked out anew. The
 * new list replaces the old one only at the very end, so a throw on the way leaves the program's
 * moves as they were.
 */
#include "libcutsim/src/ArcPoints.h"
#include "libcutsim/src/ProgramFinish.h"
#include "libcutsim/src/RotaryFrame.h"

#include "cutsim/LineInterpreter.h"
#include "cutsim/ProgramRefusal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace cutsim {

namespace {

bool isCuttingMove(const CNCMove& move)
{
    return move.command != "G0";
}

bool rotarySegment(const CNCMove& p, const CNCMove& q)
{
    return p.toolpathNumber == q.toolpathNumber && p.toolNumber == q.toolNumber &&
           p.rotaryToolpath && q.rotaryToolpath;
}

// Takes the largest of three demands: a piece per degree, per unit of travel in the unturned
// frame, and per 0.15 of arc at the larger radius about X. A 90 degree turn at radius 10 without
// travel asks for 90, 1 and ceil(10 * 1.5708 / 0.15) = 105, so 105 wins. The demand is at least 1
// even without motion.
std::size_t rotaryPieceCount(const glm::vec3& p0, const glm::vec3& p1, float a0, float a1,
                             std::uint64_t maxPieces)
{
    const double dA = static_cast<double>(a1) - static_cast<double>(a0);
    const double travel =
        std::sqrt(std::pow(double(p1.x) - p0.x, 2) + std::pow(double(p1.y) - p0.y, 2) +
                  std::pow(double(p1.z) - p0.z, 2));
    const double r0 = std::hypot(double(p0.y), double(p0.z));
    const double r1 = std::hypot(double(p1.y), double(p1.z));
    const double arc = std::max(r0, r1) * std::fabs(degreesToRadians(dA)) / 0.15;
    const double wanted =
        std::max({std::ceil(std::fabs(dA)), std::max(std::ceil(travel), 1.0), std::ceil(arc)});
    return boundedPieceCount(wanted, maxPieces);
}

} // namespace

[[noreturn]] void throwTooManyMoves(std::uint64_t limit)
{
    throw std::length_error("G-code has too many moves to simulate (more than " +
                            std::to_string(limit) + ")");
}

void expandRotaryMoves(CNC& program, bool inPlace, const MoveLimits& limits)
{
    std::vector<CNCMove>& moves = program.moves;
    if (moves.empty())
        return;
    std::vector<CNCMove> out;
    out.reserve(moves.size());
    const auto emit = [&](CNCMove&& move) {
        if (out.size() >= limits.moves)
            throwTooManyMoves(limits.moves);
        out.push_back(std::move(move));
    };
    emit(CNCMove(moves.front()));
    for (std::size_t k = 1; k < moves.size(); ++k) {
        const CNCMove& p = moves[k - 1];
        const CNCMove& q = moves[k];
        // A cut starts where a cutting move with a real tool follows a G0 move or a tool change.
        const bool starts = isCuttingMove(q) && q.toolNumber > 0 &&
                            (p.toolNumber != q.toolNumber || !isCuttingMove(p));
        if (!rotarySegment(p, q)) {
            CNCMove copy = q;
            copy.cutStart = starts;
            emit(std::move(copy));
            continue;
        }
        // Pieces of at most a degree: a turn longer than a line's pieces
        // follow is said at its line.
        if (const double turn = double(q.a) - double(p.a); std::fabs(turn) > kMaxLineTurnDegrees)
            throw ProgramRefusal(q.lineNumber, longTurnRefusal(turn));
        const glm::vec3 p0 = unrotateA(p.position, p.a);
        const glm::vec3 p1 = unrotateA(q.position, q.a);
        const glm::vec3 delta = p1 - p0;
        const std::size_t count = rotaryPieceCount(p0, p1, p.a, q.a, limits.piecesPerLine);
        // A copy, because emit may reallocate the output while the pieces are added.
        const glm::vec3 lastEmitted = out.back().position;
        bool first = true;
        for (std::size_t i = 0; i <= count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count);
            const float angle = p.a + (q.a - p.a) * t;
            CNCMove piece = q;
            piece.a = angle;
            piece.position = rotateByAxes(p0 + delta * t, angle, 0.0f, 0.0f);
            // The piece at i == 0 repeats the point already reached. It is dropped only on an
            // exact match, so a rounding difference keeps it; cutStart then falls to the first
            // piece that is emitted.
            if (inPlace && i == 0 && piece.position == lastEmitted)
                continue;
            piece.cutStart = first && starts;
            first = false;
            emit(std::move(piece));
        }
    }
    moves = std::move(out);
}

} // namespace cutsim

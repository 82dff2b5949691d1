#pragma once
// What happens to a program after its last line: rotary moves split into
// pieces, cut starts marked, and the moves placed on the stock.
#include "cutsim/CNC.h"

#include <algorithm>
#include <cstdint>

namespace cutsim {

// How many pieces one line and a whole program may become.
struct MoveLimits
{
    std::uint64_t piecesPerLine = CNC::kMaxPiecesPerLine;
    std::uint64_t moves = CNC::kMaxMoves;
    // Within `moves`, a program may make this many moves, and more for each
    // byte of its text: a few bytes (a peck cycle of a tiny Q, circles of
    // a huge radius) must not ask for gigabytes, while a long program of
    // short lines reads whole. The floor is the simulation's own bound.
    std::uint64_t baseMoves = std::uint64_t{1} << 22;
    std::uint64_t movesPerByte = 64;

    // The moves a program of `bytes` may make.
    std::uint64_t movesFor(std::uint64_t bytes) const
    {
        const std::uint64_t room = (moves - std::min(moves, baseMoves)) / movesPerByte;
        return bytes >= room ? moves : std::min(moves, baseMoves + movesPerByte * bytes);
    }
};

// Splits every rotary move into pieces of at most one degree, one unit of
// travel and 0.15 units of arc at the outer radius. inPlace leaves out the
// pieces that repeat the previous end point. Throws std::length_error when
// the program would exceed CNC::kMaxMoves.
void expandRotaryMoves(CNC& program, bool inPlace, const MoveLimits& limits);

// Rotary expansion (four-axis programs) or cut starts, then programPosition,
// then the placement on the stock.
void finishProgram(CNC& program, std::int32_t rotaryExpansion, const MoveLimits& limits);

// Grows the toolpath box by `p` (the first point sets both corners).
void growToolpathBox(CNC& program, const glm::vec3& p);

// std::length_error naming the limit, in the words the simulation's
// reader refuses such a program with.
[[noreturn]] void throwTooManyMoves(std::uint64_t limit);

} // namespace cutsim

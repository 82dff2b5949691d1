#pragma once
// What happens to a program after its last line: rotary moves split into
// pieces, cut starts marked, and the moves placed on the stock.
#include "cutsim/CNC.h"

namespace cutsim {

// How many pieces one line and a whole program may become.
struct MoveLimits
{
    std::uint64_t piecesPerLine = CNC::kMaxPiecesPerLine;
    std::uint64_t moves = CNC::kMaxMoves;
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

// std::length_error naming the limit.
[[noreturn]] void throwTooManyMoves(std::uint64_t limit);

} // namespace cutsim

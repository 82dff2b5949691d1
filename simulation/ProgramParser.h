#pragma once
// Reads a G-code job text into the stock, header tools and move pieces the
// tri-dexel simulation runs on. Runs on the simulation's worker, without its
// lock; it touches only its arguments, so concurrent calls are independent.
// Words are read as the standard interpreters read them: blanks inside a
// number join it ("X 2 0" is X20), and a letter without its number or a
// number in no word refuses the line with its column rather than giving
// another coordinate. P on G2/G3 is the arc's turns; G73 and G83 plunge Q
// at a time. A drilling cycle with neither G98 nor G99 in force retracts
// to the height it started from, as G98 does, where the standard
// interpreter goes back to R: controllers differ in the mode they start
// in, and the higher retract is the one that never drags the drill across
// a clamp or a step between holes; a program that means R says G99.

#include "simulation/LoadOptions.h"
#include "simulation/ParsedProgram.h"
#include "simulation/ProgramMoves.h"

#include <cstddef>
#include <string_view>

namespace tridexel {

// Throws cutsim::ProgramRefusal (an std::invalid_argument naming the line,
// the record libcutsim's reader throws too) for a line it cannot follow,
// std::runtime_error with an English sentence for a header marker or a
// motion it cannot simulate, std::invalid_argument for an unusable tapered
// header tool and std::length_error for a program of more than
// kMaxProgramMoves pieces.
ParsedProgram parseProgram(std::string_view text, const LoadOptions& options);

// The same with a smaller move limit, for tests and the fuzz target.
ParsedProgram parseProgram(std::string_view text, const LoadOptions& options, std::size_t maxMoves);

} // namespace tridexel

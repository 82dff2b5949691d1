#pragma once
// Reads a G-code job text into the stock, header tools and move pieces the
// tri-dexel simulation runs on. Runs on the simulation's worker, without its
// lock; it touches only its arguments, so concurrent calls are independent.
// Each line is read by the line interpreter libcutsim's reader reads by
// too (cutsim/LineInterpreter.h, where its rules are told); this reader
// adds the simulation's pieces, source marks, stock and header tools.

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

#pragma once
// Reads a G-code job text into the stock, header tools and move pieces the
// tri-dexel simulation runs on. Runs on the simulation's worker, without its
// lock; it touches only its arguments, so concurrent calls are independent.

#include "simulation/LoadOptions.h"
#include "simulation/ParsedProgram.h"
#include "simulation/ProgramMoves.h"

#include <cstddef>
#include <string_view>

namespace tridexel {

// Throws std::runtime_error with an English sentence for a program it cannot
// simulate, std::invalid_argument for an unusable tapered header tool and
// std::length_error for a program of more than kMaxProgramMoves pieces.
ParsedProgram parseProgram(std::string_view text, const LoadOptions& options);

// The same with a smaller move limit, for tests and the fuzz target.
ParsedProgram parseProgram(std::string_view text, const LoadOptions& options, std::size_t maxMoves);

} // namespace tridexel

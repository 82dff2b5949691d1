#pragma once
// How far one batch of the simulation worker goes.

#include "simulation/ParsedProgram.h"

#include <cstdint>

namespace tridexel {

// The end E of a batch starting at move `first` towards `target`: at most
// 1024 moves; at level 4 while playing 256 from move 0; at levels 0 to 3
// while playing, up to the first E whose moves' pace reaches the level's
// budget of 16, 32, 64 or 256 units.
std::uint64_t batchEnd(const ParsedProgram& program, std::uint64_t first, std::uint64_t target,
                       bool playing, int speedLevel);

} // namespace tridexel

#pragma once
// A machined block like a user's first part, written as STEP through the
// geometry library in a unit of its own (its headers and the program's
// name some things alike): about 110 x 70 x 32 with a ledge down one end,
// two round bosses standing on the top, a pocket with an island, a slot
// and through holes in the ledge. Each seed varies the sizes and places a
// little; the block's corner is at the origin, the bosses' tops at z =
// height.

#include <cstdint>
#include <string>

namespace featureblock {

struct Block
{
    double length = 110.0;
    double width = 70.0;
    double height = 32.0; // to the bosses' tops
    double body = 26.0;   // the block's own top
    double ledgeFrom = 92.0;
    double ledgeTop = 14.0;
    // The pocket's rectangle on the top, its depth, and the island left
    // standing in its middle.
    double pocketX0 = 45.0, pocketY0 = 12.0, pocketX1 = 85.0, pocketY1 = 42.0;
    double pocketDepth = 10.0;
    double islandSide = 12.0;
};

// Seed 0 is the 110 x 70 x 32 block; every other seed moves each size by
// a few millimetres.
Block blockOf(std::uint32_t seed);

// True when the file was written.
bool writeBlock(const Block& block, const std::string& path);

} // namespace featureblock

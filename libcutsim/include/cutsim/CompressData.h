#pragma once
// The data of one milling run: the stock volume, the program's moves and the
// dexel maps of every tool-assembly part at every whole-degree angle the
// program uses. A session's worker is its only writer while the run mills.
#include "cutsim/CNC.h"
#include "cutsim/CompressVolume.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace cutsim {

// Tool number to the part's maps by angle key.
using ToolMapSet = std::map<int, ToolAngleMap>;

struct CompressData
{
    CompressVolume volume;
    ToolMapSet cutterMaps;
    // Indexed by CollisionKind.
    std::array<ToolMapSet, kCollisionKindCount> collisionMaps;
    std::array<bool, kCollisionKindCount> collisionEnabled{};
    std::vector<CNCMove> moves;
    // The program had A words: its moves are cut at whole-degree maps.
    bool fourAxis = false;
    std::int32_t totalMoves = 0;
    // Index of the next move to mill.
    std::int32_t currentMove = 0;
};

} // namespace cutsim

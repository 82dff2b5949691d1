#pragma once
// How one final-stock rebuild drives the milling session and the program
// reader. The reserved fields are carried for callers that fill them; no
// build reads them.
#include <cstdint>
#include <string>

namespace cutsim {

struct DexelVoxelRebuilderOptions
{
    float cellSize = 0.1f;              // dexel cell edge in X and Y, millimetres
    float reservedSize = 0.1f;          // carried only
    std::int32_t movesPerStep = 500;    // below 1 is sent as 1
    std::int32_t publishInterval = 500; // below 1 is sent as 1
    // The session's rotary rule and the text reader's flipped-stock flag.
    bool machiningAngleFlag = false;
    bool fourAxis = false;      // text form only
    bool cylinderStock = false; // text form only
    bool reservedFlag = true;   // carried only
    std::int64_t reservedCount = 1;
    std::uint64_t reservedValue = 0;
    std::string name = "<content>"; // the program name of the text form
};

} // namespace cutsim

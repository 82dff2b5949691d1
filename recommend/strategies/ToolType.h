#pragma once
// Cutter type codes as Tool::getToolType holds them.

#include <cstdint>

enum class ToolType : std::int32_t {
    BallNose = 0,
    FlatEnd = 1,
    VBit = 2,
    Engraving = 3,
    BullNose = 4,
    Drill = 5,
    Thread = 6,
    TaperedBallNose = 7,
};

#pragma once
// The cutter kinds. A cutter keeps its kind as this number (Tool::getToolType,
// the operation records, the project and cutter-library files), so the
// values are part of those formats and never change.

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

// The number a kind is stored as.
constexpr std::int32_t toolTypeCode(ToolType type)
{
    return static_cast<std::int32_t>(type);
}

// The kind a stored number names; a number outside the list stays itself
// and matches no kind.
constexpr ToolType toolTypeOf(std::int32_t code)
{
    return static_cast<ToolType>(code);
}

// Whether the stored number is that of the kind.
constexpr bool isToolType(std::int32_t code, ToolType type)
{
    return code == toolTypeCode(type);
}

// The bits that carve with their cone: a V-bit, and an engraving bit, a
// V-bit of a narrow angle with a small flat at its point.
constexpr bool isConeBit(std::int32_t code)
{
    return isToolType(code, ToolType::VBit) || isToolType(code, ToolType::Engraving);
}

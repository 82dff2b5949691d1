#pragma once
// One run of consecutive reachable tool directions of a contour piece, of the
// 72 directions 5 degrees apart about the rotary axis.

#include <cstdint>

namespace CoarsePath4d {

struct DirectionInterval
{
    // Bit k of word k / 64 is direction index k; bits past 71 are 0.
    std::uint64_t Directions[2] = {0, 0};
    // The run's first direction angle minus half a step, radians in [0, 2 pi).
    float StartAngle = 0.0f;
    // The run's length times 5 degrees, radians; 2 pi for the full circle.
    float Width = 0.0f;
};

} // namespace CoarsePath4d

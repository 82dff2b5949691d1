#pragma once
// One timed move of a job's source scan, as the cutting-time estimate
// reads it.

#include <cstdint>

namespace Controller {

struct TimeSegment
{
    std::int32_t line = 0;
    // Straight distance (mm); 0 for a cut without a known feed.
    float distance = 0.0f;
    // Absolute change of A in degrees.
    float rotary = 0.0f;
    // The modal feed; 0 for a rapid.
    float feed = 0.0f;
    // Seconds the line waits (a G4 dwell).
    float dwell = 0.0f;
};

} // namespace Controller

#pragma once
// One circular run of a closed point ring, as the arc finder reports it.
// The indices count along a walk of two laps, so a run that crosses the
// ring's first point is whole: an index of n or more means point index - n.

#include <cstdint>

struct ArcSegment
{
    int32_t startIndex = 0; // first point of the run
    int32_t endIndex = 0;   // one past the last point of the run
    float radius = 0.0f;    // of the circle fitted to the trimmed run
    float center[2] = {0.0f, 0.0f};
};

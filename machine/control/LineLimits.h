#pragma once
// The feed and spindle words of a line held to the machine's safety
// limits before it goes out: a feed at or below 0 moves nothing at a
// rate the machine can keep (or stalls it mid-move), one past the feed
// ceiling runs faster than the machine may; a spindle speed below 0 or
// past the spindle's ceiling is none the spindle can turn. Each refusal
// names the word and the limit.

#include "cutsim/WordReader.h"

#include <string>
#include <vector>

struct LineLimits
{
    double feedCeiling = 0;    // mm/min
    double spindleCeiling = 0; // rpm
};

// Why the line's F or S word breaks the limits, or empty. `unitScale`
// takes the line's F into millimetres (25.4 under G20).
std::string lineLimitRefusal(const std::vector<cutsim::Word>& words, double unitScale,
                             const LineLimits& limits);

#pragma once
// One tool the viewer parser found in a job's comment or header lines.

#include <cstdint>

struct CNCTool
{
    // 0 ball nose, 1 flat end, 2 V-bit.
    std::int32_t type = 0;
    std::int32_t number = 0;
    // Cutter radius; the tip radius of a V-bit.
    float r1 = 0.2f;
    // A V-bit's cutter radius; other kinds leave it as it is.
    float r2 = 1.2f;
    // Flute length; a V-bit's cone height.
    float length = 5.0f;
};

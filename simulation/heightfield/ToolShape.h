#pragma once
// One cutter as the height-field simulation cuts with it. Units follow the
// grid: the diameter is in cells (tenths of a millimetre), the flat tip of
// a V cutter in millimetres.

#include <cstdint>

struct ToolShape
{
    // 0 ball end, 1 and 5 flat end, 3 V cutter with a flat tip; any other
    // code cuts nothing.
    int32_t toolType = 1;
    double angle = 45.0; // flank angle of the V cutter, degrees
    float tipDiameter = 0.0f;
    double diameter = 10.0;
};

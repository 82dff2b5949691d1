#pragma once
// Cutters for the height-field tests, sizes in cells.

#include "simulation/heightfield/ToolShape.h"

inline ToolShape flatCutter(double diameter)
{
    ToolShape t;
    t.toolType = 1;
    t.diameter = diameter;
    return t;
}

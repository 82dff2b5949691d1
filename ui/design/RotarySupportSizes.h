#pragma once
// The sizes of the rotary supports: the stored ones, or defaults from the
// stock and the chosen objects' cross-section when any stored size is
// unset (below 0.0001 mm).

#include "project/StockInfo.h"
#include "project/scheme/SchemeInfo4DRelief.h"

struct RotarySupportSizes
{
    double diameter1 = 0.0; // chuck end
    double diameter2 = 0.0; // part end
    double length = 0.0;
    bool defaulted = false; // the defaults replace the stored sizes
};

// `sectionY` and `sectionZ` are the chosen objects' world Y and Z extents.
// Defaults: D1 the stock's smallest side (cuboid) or its diameter (any other
// shape); D2 the smaller section extent, at least 8 mm for a stock that is
// not metal and 3 mm for a metal one; length 5 mm.
RotarySupportSizes resolveRotarySupportSizes(const SchemeInfo4DRelief& relief,
                                             const StockInfo& stock, double sectionY,
                                             double sectionZ);

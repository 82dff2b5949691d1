#pragma once
// A cutter as a short stack of axial bands, each a cylinder of one radius:
// the coarse form the contour engine tests against layer atoms. Heights are
// measured along the tool axis from the tip, in mm.

#include "geometry/ToolGeometry.h"

#include <vector>

struct ToolProfileBand
{
    double zLow = 0.0;
    double zHigh = 0.0;
    double radius = 0.0;
};

// Validates the tool (its std::invalid_argument passes through), then returns
// bands in ascending height, each band's zHigh the next band's zLow. Every
// band takes the larger radius at its two ends, so the bands cover the
// cutter: its radius never shrinks with height. At most 17 bands.
std::vector<ToolProfileBand> SampleToolProfile(const ToolGeometry& tool);

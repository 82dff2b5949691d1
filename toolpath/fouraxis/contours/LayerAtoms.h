#pragma once
// The atoms of one layer: one list per compensated contour that gave at
// least three, each closing on itself (atom 0 follows the last).

#include "toolpath/fouraxis/contours/ContourAtom.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct LayerAtoms
{
    std::int32_t layer = 0;
    float height = 0.0f; // z of the last atom list's first contact point; 0 without atoms
    std::vector<std::vector<ContourAtom>> contours;
};

} // namespace FourAxisContours

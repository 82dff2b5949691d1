#pragma once
// The outline of a flashed aperture macro: each primitive (circle 1, vector
// line 20 and its older code 2, centre line 21, lower-left line 22, outline
// 4, polygon 5, moire 6, thermal 7) as a polygon turned about the macro's
// origin by its rotation, applied in order with its exposure: exposure on
// adds to the shape, off cuts out of what the primitives before it drew.

#include "import/gerber/GerberModel.h"

#include <glm/vec2.hpp>

#include <vector>

namespace gerber {

struct MacroRing
{
    // File units, relative to the flash point; closed (the first vertex
    // repeated at the end).
    std::vector<glm::dvec2> points;
    bool hole = false; // a hole of the shape rather than its outline
};

// The rings of one macro instance. Primitives of an unknown code draw
// nothing; their codes are added to `unknown` in order.
std::vector<MacroRing> macroRings(const GAperture& aperture, std::vector<int>& unknown);

// Throws std::runtime_error when a primitive of the instance asks for more
// than the bounds allow (a moire of more than kMaxMoireRings rings).
void checkMacroBounds(const GAperture& aperture);

} // namespace gerber

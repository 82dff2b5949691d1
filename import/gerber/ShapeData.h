#pragma once
// One 2D outline of a board layer, as the shape builder makes it.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

struct ShapeData
{
    // x and y in millimetres (file value times the layer's unit scale); z is
    // the stroke width in file units for tracks and vector lines, 0 for
    // regions, zero-width tracks and flash outlines. A closed outline
    // repeats its first vertex at the end.
    std::vector<glm::vec3> points;
    bool isClear = false; // started under clear polarity
    bool isFlash = false; // (part of) a flashed aperture's outline
    // A hole of the object before it (an aperture's hole, a cleared part of
    // a macro): it cuts that object only, not the copper under it.
    bool isHole = false;
    // The aperture's template name on the first shape of a flash,
    // "DRILL_SLOT" on the first shape started by a move, else empty.
    std::string name;
    double radius = 0.0; // half the aperture size set by the last move or circle flash
};

#pragma once
// Where the Design page puts the work coordinate system of each machined
// side on the stock. The stock is centred on the scene origin with its
// length along X, its width along Y and its height along Z.

#include <QString>

#include <glm/vec3.hpp>

namespace WorkSidePlacement {

// The sides, which are also the keys of the project's coordinate systems.
enum Side { Top = 0, Bottom = 1, Front = 2, Back = 3 };

// "TOP", "BOTTOM", "FRONT", "BACK"; empty for another value.
QString sideName(int side);

struct Placement
{
    int storedOrigin = 0; // the origin point the side's system keeps
    glm::vec3 centre{0.0f};
};

// The placement of `side` for the requested origin point. Three-axis work
// places TOP and BOTTOM at one of the five points 0 to 4 of their face (5
// to 9 are read as 0 to 4, any other value as 0); rotary work puts every
// side at the centre of the bar's left end (stored 11 to 14 for TOP, FRONT,
// BOTTOM, BACK). Sides a mode does not machine are placed like TOP.
Placement placementFor(int side, int requestedOrigin, bool rotary, float length, float width,
                       float height);

} // namespace WorkSidePlacement

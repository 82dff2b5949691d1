#pragma once
// Parts for the guided 3D road's hole pages, written as STEP through the
// geometry library in a unit of its own (its headers and the program's
// name some things alike): a plate with a blind tap hole, a plain disc
// and a coin whose raised rim rings a shallow field. Each lies with its
// lowest corner at the origin.

#include <string>
#include <vector>

namespace holepageparts {

// The plate: 60 x 40 x 12 with one blind hole of Ø4.2 (an M5 tap hole)
// 10 deep at its middle.
constexpr double kPlateLength = 60.0;
constexpr double kPlateWidth = 40.0;
constexpr double kPlateThickness = 12.0;
constexpr double kTapHole = 4.2;
constexpr double kTapDepth = 10.0;

enum class Shape { TapPlate, Disc, Coin };

struct Part
{
    const char* label;
    Shape shape;
    const char* file; // its name in the folder written to
    bool hasHole;     // a hole that brings the hole pages
};

// The plate, the disc (Ø50 x 10) and the coin (Ø50 x 6, its field 1 mm
// down inside a rim 3 mm wide).
const std::vector<Part>& parts();

// Writes the part into `path`; false when it cannot.
bool writePart(const Part& part, const std::string& path);

} // namespace holepageparts

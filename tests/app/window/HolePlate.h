#pragma once
// The STEP plate of the 3D hole cards' road, written through the geometry
// library in a unit of its own (its headers and the program's name some
// things alike).

#include <string>

namespace holeplate {

constexpr double kLength = 80.0;
constexpr double kWidth = 40.0;
constexpr double kThickness = 10.0;

// kLength x kWidth x kThickness with three holes through it along Z, all
// on the line y = kWidth / 2: diameter 6 at x = 15 and x = 35, diameter 8
// at x = 60. True when the file was written.
bool writePlate(const std::string& path);

} // namespace holeplate

#pragma once
// How far a laser program burns past its stock's sides. A burn is a feed
// or an arc with the beam on (M3 within the laser section, M321 to M322,
// as both program readers follow it: cutsim::LaserSection) and the power
// in force (the last S word) above 0; rapids and moves at S0 only travel.
// Each line is read through the one G-code interpreter
// (cutsim::interpretLine), so G91, G92 and G20 place the moves as the
// machine does; a line it refuses burns nothing here (the simulation and
// the checks refuse it by name). The beam burns through whatever the
// height, so only X and Y are measured.

#include "geometry/Aabb.h"

#include <string>

namespace gcode {

// The farthest a burn reaches beyond the sides of `stock` (a box in the
// program's frame) in X or Y, in millimetres; 0 when every burn lies on
// it, or when the box is empty.
double burnBeyondSides(const std::string& program, const glm::AABB& stock);

} // namespace gcode

#pragma once
// Every coordinate of the middle tool's stage 4 is the value its six-decimal
// text reads back as, so the connected path, its file and the program agree
// to the last digit whatever the locale. Tool directions of the stage lie in
// the plane across the rotary axis.

#include <glm/vec3.hpp>

namespace Path4d {

// Non-finite values pass unchanged. Throws std::runtime_error "Middle
// coordinate formatting failed" or "Middle coordinate conversion failed".
double RoundMiddleCoordinate(double value);

// p with each coordinate rounded by RoundMiddleCoordinate.
glm::dvec3 RoundMiddlePoint(const glm::dvec3& p);

// The unit direction of d's x and y (z dropped); (1, 0, 0) when their squared
// length is at most 1e-18.
glm::dvec3 Stage4PlanarUnit(const glm::dvec3& d);

} // namespace Path4d

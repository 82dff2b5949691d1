#pragma once
// The number text of every G-code line: values brought to a grid of 0.01 and
// printed in the shortest form that reads back to the same double. The text
// never depends on the process locale.

#include <string>

namespace gcode {

// round(v * 100) / 100 with the product formed in single precision and
// rounded half away from zero, so 1.005f (stored 1.00499...) gives 1.01.
double gridValue(float value);
// The same rounding entirely in double precision: 1.005f gives 1.
double gridValueDouble(double value);
// The rotary angle: multiplied by 100 in double precision, rounded in single.
double gridAngle(double angle);

// Shortest round-trip text of a double: 12, 12.5, -0.25, -0, 1e+16.
std::string numberText(double value);
// Shortest round-trip text of a float as a float (feeds, spindle speeds).
std::string floatText(float value);

// A name printed into a comment: CR, LF and every other control character
// become a blank, so a name can never start a line the machine runs.
std::string printableName(const std::string& name);

} // namespace gcode

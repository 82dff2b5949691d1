#pragma once
// The number text of every G-code line: values brought to a grid of 0.01 and
// printed with the shortest digits that read back to the same value, always
// as a plain decimal (no exponent, no "-0"). The text never depends on the
// process locale.

#include <string>

namespace gcode {

// round(v * 100) / 100 with the product formed in single precision and
// rounded half away from zero, so 1.005f (stored 1.00499...) gives 1.01.
double gridValue(float value);
// The same rounding entirely in double precision: 1.005f gives 1.
double gridValueDouble(double value);
// The rotary angle: multiplied by 100 in double precision, rounded in single.
double gridAngle(double angle);

// Shortest round-trip digits of a double as a plain decimal: 12, 12.5,
// -0.25, 0 (for -0), 0.00001, 10000000000000000. Throws
// std::invalid_argument for NaN or an infinity; the writers refuse those
// before they write anything, so this is the last guard.
std::string numberText(double value);
// The same for a float read as a float (feeds, spindle speeds).
std::string floatText(float value);
// A value with a fixed count of decimals, trailing zeros kept (the four-axis
// programs write five): 1.50000, 0.00000 (never -0.00000), 10000000000000000.00000.
// Throws std::invalid_argument for NaN or an infinity, as numberText does.
std::string fixedText(double value, int decimals);

// A name printed into a comment: CR, LF and every other control character
// become a blank, so a name can never start a line the machine runs.
std::string printableName(const std::string& name);

} // namespace gcode

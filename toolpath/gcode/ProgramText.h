#pragma once
// Text helpers of the simple program writers, also used on the four-axis
// writer's lines.

#include <string>

namespace gcode {

// value * 100 in fixed notation, cut (not rounded) after two decimals:
// 1.23456 -> "123.45", -0.001 -> "-0.10", 1 -> "100.00", -0.00001 -> "0.00"
// (a zero has no sign); "nan" and "inf" whole, which the writers refuse
// before they get here. Never depends on the locale.
std::string scaledText(double value);

// Replaces every occurrence of `from`, left to right; the inserted text is
// not searched again. An empty `from` changes nothing.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

} // namespace gcode

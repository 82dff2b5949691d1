#pragma once
// Number text of the preview's comment and header lines, read in the C
// locale whatever the process's ("12.5" is 12.5 under a comma-decimal
// locale too); the words of program lines go through gcode::WordReader.
// Each reader takes the longest number at the start of its text after
// blanks and an optional sign, as the standard conversions do.

#include <cstdint>
#include <string_view>

namespace GcodeNumberText {

// Throw std::invalid_argument when nothing converts and std::out_of_range
// when the number does not fit.
float toFloat(std::string_view text);
std::int32_t toInt(std::string_view text);

// The leading integer, 0 when there is none; never fails (a number too
// large for 32 bits is held at the nearest end).
std::int32_t leadingInt(std::string_view text);

} // namespace GcodeNumberText

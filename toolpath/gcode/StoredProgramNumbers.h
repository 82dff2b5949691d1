#pragma once
// The check a stored program passes before it goes into a job: the four-axis
// engine's program is kept with its operation (and in the project file), so
// it may come from an older build or a damaged file rather than from today's
// writers. Every word outside a comment must carry a plain decimal number.

#include <string>

namespace gcode {

// The program with each negative zero ("X-0", "A-0.000") written without its
// sign. Throws std::invalid_argument naming the line (from 1) and the word
// when a word's number is not a plain decimal: "nan", "inf", an exponent or
// no digits at all.
std::string plainProgramNumbers(const std::string& program);

} // namespace gcode

#pragma once
// Whether a written program cuts at all: a feed move (G1, G2, G3) that
// takes an axis somewhere else, or a drilling cycle (G73, G81 to G89) at a
// place. Rapids, set-ups and comments cut nothing, so an operation whose
// program holds only them has machined nothing. Read as the machine reads
// it: motion codes stay in force from line to line, ";" and "(...)" are
// comments, numbers are read whatever the locale.

#include <string>

namespace gcode {

bool programCuts(const std::string& program);

} // namespace gcode

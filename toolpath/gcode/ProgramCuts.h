#pragma once
// Whether a written program cuts at all: a feed move (G1) that takes an
// axis somewhere else, an arc (G2, G3), or a drilling cycle at a place.
// Rapids, set-ups and comments cut nothing, so an operation whose program
// holds only them has machined nothing. Each line is read through the one
// G-code interpreter both program readers read by (cutsim::interpretLine):
// motion codes stay in force from line to line, G91 and G92 place the
// axes, numbers are read whatever the locale; a line it refuses cuts
// nothing here.

#include <string>

namespace gcode {

bool programCuts(const std::string& program);

} // namespace gcode

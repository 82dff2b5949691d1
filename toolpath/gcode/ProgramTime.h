#pragma once
// The machining time of a written program, read from its moves as a
// machine runs them: each G1, G2 or G3 at the feed in force, each G0 (and a
// feed move before any F word) at the rapid speed. Arcs are measured along
// the arc (I and J give the centre), helical ones with their Z, and turns
// of the A axis along the circle they sweep at the tool's distance from the
// X axis. Lines starting with ";" and text in parentheses are comments.
// Numbers are read whatever the locale.

#include <string>

namespace gcode {

// Seconds; `rapidFeed` in mm/min, a speed of 0 or less times nothing.
double programSeconds(const std::string& program, double rapidFeed);

} // namespace gcode

#pragma once
// The machining time of a written program, read from its moves as a
// machine runs them, each line through the one G-code interpreter both
// program readers read by (cutsim::interpretLine): each G1, G2 or G3 and a
// drilling cycle's feeds at the feed in force, each G0 (and a feed move
// before any F word) at the rapid speed. F is the tool's speed over the
// work along the whole move: arcs are measured along the arc and their
// turns, helical ones with their climb, and a turn of the A axis along the
// circle it sweeps at the tool's mean distance from the X axis, combined
// with the X, Y and Z path. G92.4 (setting the A position) and G28
// (homing) are no moves to time, and a line the interpreter refuses moves
// nothing. Numbers are read whatever the locale.

#include <string>

namespace gcode {

// Seconds; `rapidFeed` in mm/min, a speed of 0 or less times nothing.
double programSeconds(const std::string& program, double rapidFeed);

} // namespace gcode

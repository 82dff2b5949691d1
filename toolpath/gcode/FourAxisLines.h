#pragma once
// The line tools of the four-axis writer: reading a word's value from a
// collected G-code line, and the passes that thin the collected lines.
// Numbers are read with std::from_chars, never through the locale.

#include <string>
#include <vector>

namespace gcode {

// The pieces between the occurrences of `separator`, in order; empty
// pieces are kept and the piece after the last occurrence is always added.
std::vector<std::string> splitLine(const std::string& line, char separator);

// The first piece of the line (split at `separator`) that contains
// `letter`, with every occurrence of the letter removed, read as a double
// after leading blanks. `found` tells whether such a piece exists (the value
// is then 0). Throws std::invalid_argument when the piece does not start
// with a number and std::out_of_range when the number does not fit.
double wordValue(const std::string& line, char separator, char letter, bool& found);
// The same with `fallback` returned when no piece contains the letter.
double wordValue(const std::string& line, char separator, char letter, double fallback);

// Mode 2: a "G1 Z" line with an A word between two such lines is dropped
// when its Z and A lie between theirs and about halfway; mode 3: a rapid
// line in the middle of five rapids all at or above `safeZ` - 0.01 is
// dropped when the next line names again each of its X and A words; any
// other mode returns the lines unchanged. The first and the
// last line always stay, and a line whose values cannot be read stays.
std::vector<std::string> simplifyLines(const std::vector<std::string>& lines, int mode,
                                       float safeZ);

// The three passes the four-axis writer runs over its collected lines:
// moves along X between two others in the same direction, short X steps
// (without a turn) while the tool is at the safe height, and rapids at the
// safe height (simplifyLines mode 3).
std::vector<std::string> simplifyFourAxisLines(const std::vector<std::string>& lines, float safeZ);

} // namespace gcode

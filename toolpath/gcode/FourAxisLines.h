#pragma once
// The line tools of the four-axis writer: reading a word's value from a
// collected G-code line, and the passes that thin the collected lines.
// Words are read through gcode::WordReader, never through the locale.

#include <string>
#include <vector>

namespace gcode {

// The pieces between the occurrences of `separator`, in order; empty
// pieces are kept and the piece after the last occurrence is always added.
std::vector<std::string> splitLine(const std::string& line, char separator);

// The value of the line's first `letter` word, the line's words parted by
// `separator` or blanks: upper case, the number in the C++ form with its
// exponent. `found` tells whether there is such a word (the value is then
// 0). Throws std::invalid_argument when a word of the line does not read
// (a letter alone, "X1.5.5", "Xinf") and std::out_of_range when the number
// does not fit.
double wordValue(const std::string& line, char separator, char letter, bool& found);
// The same with `fallback` returned when no word has the letter.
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

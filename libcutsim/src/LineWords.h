#pragma once
// The word tests of one G-code line. They work on the cleaned line and are
// case-sensitive.
#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

// Drops "(...)" comments (no nesting; an unclosed one runs to the end) and
// everything from the first ";" outside them, then trims both ends.
std::string cleanGCodeLine(const std::string& raw);

// The values of the G words: a "G" at the line start or after a blank,
// followed directly by digits (G01 is 1, G92.4 is 92). A value too large for
// int32 throws the line's out-of-range error.
std::vector<std::int32_t> gWordValues(const std::string& line, std::uint64_t lineNumber);

// `word` with the line start or a blank before it and a blank, ";" or the
// line end after it: "M3" is not found in "M30" or "M321".
bool hasWholeWord(const std::string& line, const std::string& word);

// The first occurrence of `letter`; when a digit, sign or point follows, the
// longest run of them is its value and true is returned. A run that does not
// convert ("X-", "Y.") throws the line's malformed-number error.
bool letterValue(const std::string& line, char letter, std::uint64_t lineNumber, float& value);

} // namespace cutsim

#pragma once
// The word tests of one G-code line. They work on the cleaned line, which
// the reader turns to upper case first. The program's readers share one
// word reader (toolpath/gcode/WordReader.h); libcutsim is delivered on its
// own and includes nothing of the program, so it keeps these. Its rules:
// nested parentheses and ";" comments, case folded, a word is a letter
// directly followed by a digit, sign or point, numbers without exponent.
#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

// Drops "(...)" comments (they nest, as hand-written programs use them, and
// an unclosed one runs to the end; a stray ")" is dropped) and everything
// from the first ";" outside them, then trims both ends.
std::string cleanGCodeLine(const std::string& raw);

// The blanks inside a number dropped, as the standard interpreters drop
// every blank: "X 2 0" is X20 once the word's own blank goes, "X1 0.5"
// X10.5. A blank before a letter stays, so "X1 E2" is no exponent.
std::string joinNumberBlanks(const std::string& line);

// Throws std::invalid_argument "G-code line N, column C: ..." (columns from
// 1 in the line as written) where the raw line holds one of the `known`
// letters without its number ("G1 X20 Y"), or a number right after
// another's end ("X2.0.5", "X1 -2"): reading around either would give a
// coordinate the program never meant. Comments are skipped as
// cleanGCodeLine drops them; a "*NN" checksum's digits are its own, and
// text such as "D=3" is passed over as before.
void requireWholeWords(const std::string& raw, const char* known, std::uint64_t lineNumber);

// The G words, a "G" at the line start or after a blank followed directly
// by digits, in tenths (G01 is 10, G92.1 is 921): the codes that tell G92
// from G92.1 and that the reader checks against those it knows. A value
// too large throws the line's out-of-range error.
std::vector<std::int32_t> gWordTenths(const std::string& line, std::uint64_t lineNumber);

// Throws std::invalid_argument "G-code line N: unsupported word 'W'" for a
// word whose letter is outside `known`: a letter A-Z with a digit, sign or
// point right after it (a bare letter, as in "D=3", is no word).
void requireKnownLetters(const std::string& line, const char* known, std::uint64_t lineNumber);

// `word` with the line start or a blank before it and a blank, ";" or the
// line end after it: "M3" is not found in "M30" or "M321".
bool hasWholeWord(const std::string& line, const std::string& word);

// The first occurrence of `letter`; when a digit, sign or point follows, the
// longest run of them is its value and true is returned. A run that does not
// convert ("X-", "Y.") throws the line's malformed-number error.
bool letterValue(const std::string& line, char letter, std::uint64_t lineNumber, float& value);

} // namespace cutsim

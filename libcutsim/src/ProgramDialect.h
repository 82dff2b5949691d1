#pragma once
// What other posts write on a G-code line beyond our own writers' form:
// packed words ("N10G1X10"), checksums ("*57"), program numbers, length
// offsets and the codes the reader refuses by name rather than pass over.
// They work on the cleaned, upper-case line.
#include <cstdint>
#include <string>
#include <vector>

namespace cutsim {

// The line with a blank before every letter that follows a number, none
// between a word's letter and its number, and without "*NN" checksums, so
// that each word stands apart: "G17G2X1.Y2" reads as "G17 G2 X1. Y2" and
// "X 10" as "X10".
std::string separateWords(const std::string& line);

// Throws std::invalid_argument "G-code line N: ..." for what the reader
// cannot follow: a canned cycle other than G73 and G81 to G83, a subprogram call, a
// parameter or expression ("#1", "[...]"),
// two codes of one modal group, an O word beside other words (it is read
// only as the program number on its own line) and an H word off a G43 line.
void requireFollowableLine(const std::string& line, const std::vector<std::int32_t>& tenths,
                           std::uint64_t lineNumber);

// The line holds M2 or M30: a controller reads no further block.
bool endsProgram(const std::string& line);

} // namespace cutsim

#pragma once
// Number scanning for SVG attribute text: the SVG number grammar read with
// std::from_chars, so the result never depends on the locale. A number that
// does not fit a float (or is not finite) is refused with a runtime error.

#include <string_view>

namespace svg {

// Skips white space and at most one comma from `pos`.
void skipSeparators(std::string_view text, std::size_t& pos);

// Reads one number at `pos` (after separators) and moves past it; false
// when no number starts there. Throws std::runtime_error when the number is
// out of range.
bool readNumber(std::string_view text, std::size_t& pos, float& value);
// The same in double precision, for path data: an arc's centre is worked
// out from its ends, and single precision there moves a half circle's
// centre by 1e-4 of its radius.
bool readNumber(std::string_view text, std::size_t& pos, double& value);

// The whole text as one number; `fallback` when it holds none.
float numberOr(std::string_view text, float fallback);

} // namespace svg

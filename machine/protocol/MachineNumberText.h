#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Number reading for machine texts, independent of the process locale and
// shaped like the C conversions the controller's texts were written for.
namespace machine_text {

struct LeadingDouble
{
    double value = 0;
    size_t end = 0; // index just past the number
};

// Like strtod in the C locale: skips leading white space, reads the longest
// valid prefix (decimal, hexadecimal, inf, nan). Empty when nothing could be
// read or the value lies outside the range of a double.
std::optional<LeadingDouble> readLeadingDouble(std::string_view text);

// Like strtol in base 10, limited to the signed 32-bit range: leading white
// space and a sign accepted, digits read up to the first other character.
std::optional<int32_t> readLeadingInt32(std::string_view text);

// Like strtol in base 16 (leading blanks, a sign and a "0x" prefix accepted).
std::optional<long long> readLeadingHex(std::string_view text);

// Truncation toward zero to 32 bits; not-a-number gives 0 and values beyond
// the range are held at its ends.
int32_t truncToInt32(double value);

bool isCSpace(char c);

} // namespace machine_text

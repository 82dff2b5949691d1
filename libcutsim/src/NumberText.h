#pragma once
// Number text as the reader takes it: the acceptance of the standard string
// conversions (leading blanks, the longest prefix that converts), always in
// the C locale, so a comma-decimal locale never changes what a file means.
#include <cstdint>
#include <string>

namespace cutsim {

enum class NumberStatus { Ok, Malformed, OutOfRange };

// As std::stof, in the C locale. Overflow is OutOfRange, never infinity.
NumberStatus convertFloatC(const std::string& text, float& out);
// As std::stoi (base 10), in the C locale.
NumberStatus convertIntC(const std::string& text, std::int32_t& out);

// Throws std::invalid_argument "G-code line N: malformed number after 'W'"
// or std::out_of_range "G-code line N: number out of range after 'W'".
[[noreturn]] void throwNumberError(NumberStatus status, std::uint64_t lineNumber,
                                   const std::string& word);

// A float that must convert: the value, or the line's error.
float requireFloat(const std::string& text, std::uint64_t lineNumber, const std::string& word);
std::int32_t requireInt(const std::string& text, std::uint64_t lineNumber, const std::string& word);

bool isSpaceC(char c);
// Blanks, tabs, carriage returns and line feeds off both ends.
std::string trimLine(const std::string& text);
std::string lowerAscii(std::string text);

} // namespace cutsim

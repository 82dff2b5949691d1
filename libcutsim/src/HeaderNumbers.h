#pragma once
// The numbers of a header marker's fields (cutsim/HeaderFields.h), in this
// library's float.
#include <cstdint>
#include <string>

namespace cutsim {

// The field as a float; `fallback` when it is missing, empty, does not
// convert or is not finite.
float headerFloat(const std::string& line, const std::string& key, float fallback = 0.0f);

// The field as an integer (leading blanks and trailing text accepted); 0
// when missing or empty; anything else throws the line's number error.
std::int32_t headerInt(const std::string& line, const std::string& key, std::uint64_t lineNumber);

// The field's text, "" when missing.
std::string headerString(const std::string& line, const std::string& key);

} // namespace cutsim

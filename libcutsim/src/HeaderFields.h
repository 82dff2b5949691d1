#pragma once
// The key=value fields of a structured header line (";@KSW|KIND|k=v|...").
#include <cstdint>
#include <map>
#include <string>

namespace cutsim {

using HeaderFieldMap = std::map<std::string, std::string>;

// The part after the second "|", cut at every "|"; each piece holding "="
// gives the key before its first "=" and the value after it, untrimmed. A
// later piece replaces an earlier one of the same key.
HeaderFieldMap splitHeaderFields(const std::string& line);

// The field as a float; `fallback` when it is missing, empty, does not
// convert or is not finite.
float headerFloat(const HeaderFieldMap& fields, const std::string& key, float fallback = 0.0f);

// The field as an integer (leading blanks and trailing text accepted); 0
// when missing or empty; anything else throws the line's number error.
std::int32_t headerInt(const HeaderFieldMap& fields, const std::string& key,
                       std::uint64_t lineNumber);

} // namespace cutsim

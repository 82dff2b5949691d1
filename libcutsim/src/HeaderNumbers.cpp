/*
 * Reads single fields straight from the line's text, searching it anew on each call. Both number
 * readers go through headerString, so a missing field and an empty one look the same to them.
 */
#include "libcutsim/src/HeaderNumbers.h"

#include "libcutsim/src/NumberText.h"

#include "cutsim/HeaderFields.h"

#include <cmath>

namespace cutsim {

float headerFloat(const std::string& line, const std::string& key, float fallback)
{
    const std::string text = headerString(line, key);
    if (text.empty())
        return fallback;
    float value = 0.0f;
    if (convertFloatC(text, value) != NumberStatus::Ok || !std::isfinite(value))
        return fallback;
    return value;
}

std::int32_t headerInt(const std::string& line, const std::string& key, std::uint64_t lineNumber)
{
    const std::string text = headerString(line, key);
    if (text.empty())
        return 0;
    // The key with "=" goes along as the label for the number error.
    return requireInt(text, lineNumber, key + "=");
}

std::string headerString(const std::string& line, const std::string& key)
{
    // The view is copied into a string of its own, so the result does not depend on how long
    // `line` lives.
    return std::string(headerField(line, key).value_or(std::string_view()));
}

} // namespace cutsim

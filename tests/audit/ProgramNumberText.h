#pragma once

#include <charconv>
#include <string>

namespace audit {

// A number as program text writes it, whatever the locale the suite runs
// under (std::to_string follows the process's decimal comma).
inline std::string numberText(double value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace audit

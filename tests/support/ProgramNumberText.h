#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace brenwick::test {

// A number as program and drawing text writes it (a point, never an
// exponent), whatever the locale the suite runs under: std::to_string and
// printf follow the process's decimal comma.
inline std::string numberText(double value)
{
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

} // namespace brenwick::test

#pragma once
// The diagnostic lines of the tabs' detours, written to the standard
// output with numbers in the classic locale (six decimals, like %f).

#include <charconv>
#include <cstdio>
#include <string>

namespace TabDebugText {

inline std::string number(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "nan";
    return std::string(buffer, result.ptr);
}

inline void write(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
}

} // namespace TabDebugText

#include "toolpath/gcode/GCodeNumbers.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace gcode {

double gridValue(float value)
{
    const float product = value * 100.0f;
    return static_cast<double>(std::round(product)) / 100.0;
}

double gridValueDouble(double value)
{
    return std::round(value * 100.0) / 100.0;
}

double gridAngle(double angle)
{
    const float product = static_cast<float>(angle * 100.0);
    return static_cast<double>(std::round(product)) / 100.0;
}

namespace {

// The shortest round-trip digits of fmt, with an exponent ("1e-05",
// "1.5e+16") spelt out as a plain decimal; -0 loses its sign. A controller
// reads neither an exponent nor "-0" the way it was meant.
template <typename Real> std::string plainDecimal(Real value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(fmt::format("A G-code number must be finite, not {}.", value));
    if (value == Real(0))
        return "0";
    // A program writes millions of these: the digits go to a buffer on the
    // stack by a format compiled once, the same text as fmt::format's.
    char buffer[64];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, FMT_COMPILE("{}"), value);
    const std::size_t length = std::min(written.size, sizeof buffer);
    const std::string shortest(buffer, length);
    const std::size_t e = shortest.find('e');
    if (e == std::string::npos)
        return shortest;
    const bool negative = shortest[0] == '-';
    const std::string mantissa = shortest.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    int exponent = 0;
    std::from_chars(shortest.data() + e + 1 + (shortest[e + 1] == '+' ? 1 : 0),
                    shortest.data() + shortest.size(), exponent);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    const std::size_t point = mantissa.find('.');
    // Where the decimal point falls in `digits` once the exponent is applied.
    const long places = static_cast<long>(point == std::string::npos ? mantissa.size() : point) +
                        static_cast<long>(exponent);
    std::string text;
    if (places <= 0) {
        text = "0." + std::string(static_cast<std::size_t>(-places), '0') + digits;
    } else if (static_cast<std::size_t>(places) >= digits.size()) {
        text = digits + std::string(static_cast<std::size_t>(places) - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<std::size_t>(places)) + "." +
               digits.substr(static_cast<std::size_t>(places));
    }
    return negative ? "-" + text : text;
}

} // namespace

std::string numberText(double value)
{
    return plainDecimal(value);
}

std::string floatText(float value)
{
    return plainDecimal(value);
}

std::string fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(fmt::format("A G-code number must be finite, not {}.", value));
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // A value that rounds to zero from below prints as "-0.000..."; its sign
    // means nothing to a controller and some read it wrongly.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string printableName(const std::string& name)
{
    std::string text;
    text.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7f) {
            text += ' ';
        } else if (byte == 0xc2 && i + 1 < name.size() &&
                   static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9f) {
            // A C1 control character in UTF-8 (U+0080 to U+009F).
            text += ' ';
            ++i;
        } else {
            text += name[i];
        }
    }
    return text;
}

} // namespace gcode

#include "GCodeNumbers.h"

#include <fmt/format.h>

#include <cmath>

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

std::string numberText(double value)
{
    return fmt::format("{}", value);
}

std::string floatText(float value)
{
    return fmt::format("{}", value);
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

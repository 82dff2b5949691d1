#include "toolpath/gcode/ProgramText.h"

#include <fmt/format.h>

namespace gcode {

std::string scaledText(double value)
{
    std::string text = fmt::format("{:.6f}", value * 100.0);
    const std::size_t point = text.find('.');
    if (point != std::string::npos && text.size() > point + 3)
        text.resize(point + 3);
    // A value cut to zero keeps no sign: "-0.00" is no number to a machine.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace gcode

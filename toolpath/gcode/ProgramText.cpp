#include "ProgramText.h"

#include <fmt/format.h>

namespace gcode {

std::string scaledText(double value)
{
    std::string text = fmt::format("{:.6f}", value * 100.0);
    const std::size_t point = text.find('.');
    if (point != std::string::npos && text.size() > point + 3)
        text.resize(point + 3);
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

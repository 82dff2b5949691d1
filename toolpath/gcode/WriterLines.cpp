/*
 * Builds single G-code lines as text and keeps no state; coordinates are printed as they come, so
 * the caller rounds them first.
 */
#include "toolpath/gcode/WriterLines.h"

#include "toolpath/gcode/GCodeNumbers.h"

#include <fmt/format.h>

namespace gcode {

std::string toolCommentLine(int32_t toolNumber, const std::string& toolName)
{
    return fmt::format("; T{}-{}\n", toolNumber, printableName(toolName));
}

std::string toolChangeLine(int32_t toolNumber)
{
    return fmt::format("T{} M6\n", toolNumber);
}

std::string spindleLine(float speed)
{
    return fmt::format("S{} M3\n", floatText(speed));
}

std::string laserOnLines(bool afterMilling)
{
    // Only the spindle stop depends on the argument; the other four lines are written either way.
    return std::string(afterMilling ? "M5\n" : "") + "M321\nG0 Z0\nS0\nM3\n";
}

std::string rapidZLine(double z)
{
    return fmt::format("G0 Z{}\n", numberText(z));
}

void appendRapidZ(std::string& out, double z)
{
    const std::string line = rapidZLine(z);
    // The match must be a whole line: it has to start the text or follow a newline, so the tail of
    // a longer line does not count. The size test comes first because the subtractions are
    // unsigned and would wrap on a shorter text.
    const bool repeats = out.size() >= line.size() &&
                         out.compare(out.size() - line.size(), line.size(), line) == 0 &&
                         (out.size() == line.size() || out[out.size() - line.size() - 1] == '\n');
    if (!repeats)
        out += line;
}

std::string rapidXLine(double x)
{
    return fmt::format("G0 X{}\n", numberText(x));
}

std::string rapidYLine(double y)
{
    return fmt::format("G0 Y{}\n", numberText(y));
}

std::string rapidXYLine(double x, double y)
{
    return fmt::format("G0 X{} Y{}\n", numberText(x), numberText(y));
}

std::string rapidXYZLine(double x, double y, double z)
{
    return fmt::format("G0 X{} Y{} Z{}\n", numberText(x), numberText(y), numberText(z));
}

} // namespace gcode

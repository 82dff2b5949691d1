/*
 * Formats one tool as a single newline-terminated line of key=value fields, with lengths and
 * angles to three decimals, deriving the corner radius and full angle from the geometry.
 */
#include "toolpath/fouraxis/FourAxisToolLine.h"

#include <fmt/format.h>

#include <cstdint>

namespace FourAxis {

namespace {

const char* toolTypeName(std::int32_t kind)
{
    switch (kind) {
    case 0:
        return "Flat End";
    case 1:
        return "Ball End";
    case 2:
        return "Tapered Ball End";
    case 3:
        return "Tapered Flat End";
    default:
        return "Unknown";
    }
}

} // namespace

std::string FourAxisToolLine(std::string_view id, std::string_view name, const ToolGeometry& tool,
                             double length)
{
    // Only the two ball kinds get a radius: a tip diameter of 6 gives 3.000, and other kinds print
    // 0.000.
    const double corner = tool.kind == 1 || tool.kind == 2 ? tool.tipDiameter / 2.0 : 0.0;
    // The one length fills three fields and the shank diameter two; a half angle of 5 prints as
    // angle 10.000.
    return fmt::format(";@KSW|TOOL|number=1|id={}|name={}|type={}|handlediameter={:.3f}"
                       "|sticklength={:.3f}|shoulderlength={:.3f}|flutelength={:.3f}"
                       "|diameter={:.3f}|tipdiameter={:.3f}|cornerradius={:.3f}|angle={:.3f}"
                       "|halfAngle={:.3f}\n",
                       id, name, toolTypeName(tool.kind), tool.shankDiameter, length, length,
                       length, tool.shankDiameter, tool.tipDiameter, corner,
                       2.0 * tool.taperHalfAngle, tool.taperHalfAngle);
}

} // namespace FourAxis

#include "simulation/HeaderTool.h"

#include "geometry/MathConstants.h"
#include "geometry/ToolGeometry.h"
#include "simulation/HeaderValues.h"

#include "cutsim/HeaderFields.h"
#include "cutsim/ProgramRefusal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace tridexel {

namespace {

std::string lowercase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

// The tip, and for a tapered ball given only a corner radius the half-angle,
// of a tapered tool; its shape must pass ValidateToolGeometry.
void shapeTaperedTool(const std::string& line, MillingTool& tool)
{
    const double tipDiameter = headerNumber(line, "tipdiameter").value_or(0.0);
    const double cornerRadius = headerNumber(line, "cornerradius").value_or(0.0);
    const double R = tool.radius;
    const double L = tool.fluteLength;
    const bool ball = tool.kind == 2;
    double tip = R;
    if (tipDiameter > 0.0) {
        tip = tipDiameter / 2.0;
    } else if (ball && cornerRadius > 1e-6) {
        tip = std::min(R, cornerRadius);
    }
    ToolGeometry geometry{tool.kind, 1, 2.0 * tip, 2.0 * R, L, L, tool.halfAngle};
    if (ball && tool.halfAngle == 0.0 && cornerRadius > 1e-6) {
        // A cone rising from the top of a ball of radius k that reaches the
        // full radius at the flute length.
        const double k = std::min(R, cornerRadius);
        const double angle = L - k > 0.0 ? std::atan((R - k) / (L - k)) * 180.0 / Math::kPi : 0.0;
        tool.halfAngle = angle;
        tool.tipRadius = k;
        tool.angleFromCornerRadius = true;
        geometry = ToolGeometry{2, 2, 2.0 * k, 2.0 * R, L, L, angle};
    } else {
        tool.tipRadius = tip;
    }
    ValidateToolGeometry(geometry);
}

// A thread mill's core: inside the minor diameter its header names (a
// record without one, or one no narrower than the mill, names no core).
// Its neck reaches up to its length out of the holder, the reach every
// road judges a thread mill by.
void readThreadMillCore(const std::string& line, MillingTool& tool)
{
    const auto type = cutsim::headerField(line, "type");
    if (!type || lowercase(*type) != "thread")
        return;
    const double minor = headerNumber(line, "minordiameter").value_or(0.0);
    if (minor > 0.0 && minor / 2.0 < tool.radius) {
        tool.coreRadius = minor / 2.0;
        tool.neckTop = headerNumber(line, "sticklength").value_or(0.0);
    }
}

} // namespace

std::int32_t roundToInt32(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::pair<std::int32_t, MillingTool>> readHeaderTool(const std::string& line,
                                                                   std::uint64_t lineNumber)
{
    // The number first, as libcutsim's reader reads the marker.
    const std::optional<std::int32_t> number = cutsim::headerToolNumber(line);
    if (!number) {
        throw cutsim::ProgramRefusal(lineNumber, cutsim::toolNumberRefusal(line));
    }
    MillingTool tool;
    if (const auto diameter = headerNumber(line, "diameter")) {
        tool.radius = *diameter / 2.0;
    }
    if (const auto flute = headerNumber(line, "flutelength")) {
        tool.fluteLength = *flute;
    }
    tool.shankRadius = headerNumber(line, "handlediameter").value_or(0.0) / 2.0;
    tool.shoulderLength = headerNumber(line, "shoulderlength").value_or(tool.fluteLength);
    const auto halfAngle = headerNumber(line, "halfAngle");
    const auto angle = headerNumber(line, "angle");
    if (halfAngle && *halfAngle > 0.0) {
        tool.halfAngle = *halfAngle;
    } else if (angle) {
        tool.halfAngle = *angle / 2.0;
    }
    if (const auto type = cutsim::headerField(line, "type")) {
        const std::string name = lowercase(*type);
        tool.mechanicalTool = name != "laser";
        const bool tapered = name.find("taper") != std::string::npos ||
                             ((name == "engraving" || name == "v-bit") && tool.halfAngle > 0.0);
        const bool ball = name.find("ball") != std::string::npos;
        tool.kind = (ball ? 0 : 1) + (tapered ? 2 : 0);
    }
    if (tool.kind == 2 || tool.kind == 3) {
        shapeTaperedTool(line, tool);
    }
    readThreadMillCore(line, tool);
    if (!(tool.radius > 0.0) || !(tool.fluteLength > 0.0)) {
        return std::nullopt;
    }
    return std::make_pair(*number, tool);
}

} // namespace tridexel

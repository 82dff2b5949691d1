#include "pcb/services/toolpath/PCBCopperCutters.h"

#include "geometry/MathConstants.h"

#include "model/Tool.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVBit = 2;
constexpr int kEngraving = 3;
// Neighbouring rings of a pointed cutter overlap by at least half its
// cutting width, so no ridge stands between them.
constexpr double kMaxRingShareOfWidth = 0.5;

bool pointed(const Tool& tool)
{
    return (tool.getToolType() == kVBit || tool.getToolType() == kEngraving) &&
           std::isfinite(tool.getTipDiameter()) && tool.getTipDiameter() > 0.0;
}

// Half the cone's angle in degrees: the included angle when the record
// has one, else its half angle.
double halfAngleOf(const Tool& tool)
{
    if (std::isfinite(tool.getAngle()) && tool.getAngle() > 0.0)
        return 0.5 * tool.getAngle();
    return std::isfinite(tool.getHalfAngle()) ? std::max(0.0, tool.getHalfAngle()) : 0.0;
}

} // namespace

namespace PCBCopperCutters {

double cuttingWidthMm(const Tool& tool, double depthMm)
{
    if (!pointed(tool))
        return tool.getDiameter();
    const double depth = std::isfinite(depthMm) ? std::fabs(depthMm) : 0.0;
    const double width =
        tool.getTipDiameter() + 2.0 * depth * std::tan(halfAngleOf(tool) * Math::kRadPerDeg);
    return tool.getDiameter() > 0.0 ? std::min(width, tool.getDiameter()) : width;
}

Tool pocketTool(const Tool& library, double depthMm)
{
    Tool tool(library);
    if (!pointed(library) || !(library.getDiameter() > 0.0))
        return tool;
    const double width = cuttingWidthMm(library, depthMm);
    double spacing = library.getDiameter() * library.getStepOver() / 100.0;
    if (!std::isfinite(spacing) || spacing <= 0.0 || spacing > kMaxRingShareOfWidth * width)
        spacing = kMaxRingShareOfWidth * width;
    // The engine takes an engraving bit's stepover as a share of its tip,
    // a V-bit's as a share of its diameter.
    const double base =
        library.getToolType() == kEngraving ? library.getTipDiameter() : library.getDiameter();
    tool.setStepOver(100.0 * spacing / base);
    tool.setStepOverMM(spacing);
    return tool;
}

} // namespace PCBCopperCutters

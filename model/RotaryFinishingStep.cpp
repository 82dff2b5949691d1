#include "model/RotaryFinishingStep.h"

#include "model/Tool.h"
#include "model/ToolType.h"

#include <algorithm>
#include <cmath>

namespace rotaryfinishing {

namespace {

// The radius of the tip that leaves the scallop; 0 for a flat bottom.
double scallopRadius(const Tool& tool)
{
    const std::int32_t type = tool.getToolType();
    if (isToolType(type, ToolType::BallNose))
        return tool.getDiameter() / 2.0;
    if (isToolType(type, ToolType::BullNose) || isToolType(type, ToolType::TaperedBallNose))
        return tool.getCornerRadius();
    return 0.0;
}

// The radius the passes take a step over's share of (as the rotary
// generator reads it): a tapered ball's corner, the cutter's otherwise.
double stepRadius(const Tool& tool)
{
    if (isToolType(tool.getToolType(), ToolType::TaperedBallNose))
        return tool.getCornerRadius();
    return tool.getDiameter() / 2.0;
}

} // namespace

double ringSpacing(double radius, double scallop)
{
    const double h = std::min(scallop, radius);
    return 2.0 * std::sqrt(std::max(0.0, 2.0 * radius * h - h * h));
}

double lineSpacing(double radius, double surfaceRadius, double scallop)
{
    if (!(surfaceRadius > 0.0))
        return ringSpacing(radius, scallop);
    // Two tip centres radius + surfaceRadius from the axis meet, half way
    // between them, at scallop + surfaceRadius from it: the triangle of
    // the axis, a centre and that point gives the angle between lines.
    const double centre = surfaceRadius + radius;
    const double ridge = surfaceRadius + std::min(scallop, radius);
    const double cosine =
        (centre * centre + ridge * ridge - radius * radius) / (2.0 * centre * ridge);
    return surfaceRadius * 2.0 * std::acos(std::clamp(cosine, -1.0, 1.0));
}

double stepOverPercent(const Tool& tool, bool aroundAxis, double surfaceRadius, double scallop)
{
    const double own = tool.getStepOver();
    const double radius = scallopRadius(tool);
    const double width = 2.0 * stepRadius(tool);
    if (!(radius > 0.0) || !(width > 0.0) || !(scallop > 0.0))
        return own;
    const double spacing =
        aroundAxis ? ringSpacing(radius, scallop) : lineSpacing(radius, surfaceRadius, scallop);
    // Whole tenths of a percent, rounded down, as a card shows them.
    const double percent = std::floor(spacing / width * 1000.0) / 10.0;
    return percent > 0.0 ? std::min(own, percent) : own;
}

} // namespace rotaryfinishing

/*
 * Cuts a tool into stacked cylinders by sampling ToolRadiusAtHeight: sixteen equal steps over the
 * shaped tip, then one band for the rest. Validation runs first because the later steps rely on
 * ordered diameters and lengths. Variant 0 skips the sampling and yields a single band.
 */
#include "geometry/ToolProfile.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace {

// The height where the sampled tip shape ends: the top of the ball, or where
// the taper reaches the shank (capped by the cutting length).
double tipShapeHeight(const ToolGeometry& tool)
{
    const double rt = tool.tipDiameter / 2.0;
    const double rs = tool.shankDiameter / 2.0;
    if (tool.kind == 1)
        return rt;
    if (tool.kind != 2 && tool.kind != 3)
        return 0.0;
    const double alpha = Math::radiansOf(tool.taperHalfAngle);
    double zt = 0.0;
    double taperStart = rt;
    if (tool.kind == 2 && tool.variant == 2) {
        zt = rt;
    } else if (tool.kind == 2) {
        zt = (1.0 - std::sin(alpha)) * rt;
        taperStart = rt * std::cos(alpha);
    }
    // A zero angle has a zero tangent and would divide by it. With variant 2, diameters 6 and 10
    // and 45 degrees, zt is 3 + 2 / 1 = 5.
    if (alpha > 0.0)
        zt += (rs - taperStart) / std::tan(alpha);
    return std::min(zt, tool.cuttingLength);
}

} // namespace

std::vector<ToolProfileBand> SampleToolProfile(const ToolGeometry& tool)
{
    ValidateToolGeometry(tool);
    const double rt = tool.tipDiameter / 2.0;
    const double rs = tool.shankDiameter / 2.0;
    if (tool.variant == 0)
        return {ToolProfileBand{0.0, tool.overallLength, std::max(rt, rs)}};

    std::vector<double> heights{0.0};
    const double zt = tipShapeHeight(tool);
    if (zt > 1e-12) {
        for (int i = 1; i <= 16; ++i)
            heights.push_back(double(i) * zt * 0.0625);
    }
    // Skipped when the tip shape already reaches the overall length, which would add an empty
    // band.
    if (tool.overallLength > heights.back())
        heights.push_back(tool.overallLength);

    std::vector<ToolProfileBand> bands;
    bands.reserve(heights.size());
    for (std::size_t i = 1; i < heights.size(); ++i) {
        const double lo = heights[i - 1];
        const double hi = heights[i];
        bands.push_back(
            {lo, hi, std::max(ToolRadiusAtHeight(tool, lo), ToolRadiusAtHeight(tool, hi))});
    }
    return bands;
}

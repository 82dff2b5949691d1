#include "simulation/CutterProfile.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace verdict {

CutterProfile::CutterProfile(const tridexel::MillingTool& tool) : tool_(tool)
{
    const double R = std::max(tool.radius, 0.0);
    const double L = std::max(tool.fluteLength, 0.0);
    cuttingTop_ = L;
    cutting_ = R;
    if (tool.kind == 0 && L < R)
        cutting_ = std::sqrt(std::max(0.0, R * R - (R - L) * (R - L)));
    if (tapered()) {
        tanA_ = std::tan(Math::radiansOf(tool.halfAngle));
        const double rt = std::min(std::max(tool.tipRadius, 0.0), R);
        joinRadius_ = rt;
        joinHeight_ = 0.0;
        if (tool.kind == 2) {
            const double a = Math::radiansOf(tool.halfAngle);
            joinHeight_ = tool.angleFromCornerRadius ? rt : rt * (1.0 - std::sin(a));
            joinRadius_ = std::min(tool.angleFromCornerRadius ? rt : rt * std::cos(a), R);
        }
        coneTop_ = tanA_ > 0.0 ? joinHeight_ + (R - joinRadius_) / tanA_ : L;
        // Only the cone cuts: what stands above it is the cutter's body.
        cuttingTop_ = std::min(coneTop_, L);
        if (coneTop_ > L && tanA_ > 0.0)
            cutting_ = std::min(R, joinRadius_ + (L - joinHeight_) * tanA_);
    }
    if (!tapered() && tool.coreRadius > 0.0 && tool.coreRadius < cutting_)
        core_ = tool.coreRadius;
    const double shank = tool.shankRadius > 0.0 ? tool.shankRadius : R;
    outer_ = std::max(cutting_, shank);
}

double CutterProfile::cutSlope(double d) const
{
    if (!(d <= cutting_) || d < 0.0)
        return 0.0;
    const auto arc = [d](double r) {
        const double under = r * r - d * d;
        return under > 1e-12 ? d / std::sqrt(under) : 1e12;
    };
    switch (tool_.kind) {
    case 0:
        return arc(tool_.radius);
    case 2:
    case 3:
        if (d <= joinRadius_)
            return tool_.kind == 3 ? 0.0 : arc(std::max(tool_.tipRadius, 0.0));
        return tanA_ > 0.0 ? 1.0 / tanA_ : 0.0;
    default:
        return 0.0;
    }
}

} // namespace verdict

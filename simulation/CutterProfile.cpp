/*
 * Works out a cutter's radii and heights once, at construction, so that the inline queries made at
 * each cell only read them and need no trigonometry.
 */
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
    // A flute shorter than the ball's radius ends on the sphere, so the edge reaches only the
    // circle at height L: R = 5 and L = 2 give sqrt(25 - 9) = 4.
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
        // The flute ends before the cone reaches R, so the widest cut is the cone's radius at L.
        if (coneTop_ > L && tanA_ > 0.0)
            cutting_ = std::min(R, joinRadius_ + (L - joinHeight_) * tanA_);
    }
    if (!tapered() && tool.coreRadius > 0.0 && tool.coreRadius < cutting_)
        core_ = tool.coreRadius;
    const double shank = tool.shankRadius > 0.0 ? tool.shankRadius : R;
    outer_ = std::max(cutting_, shank);
}

} // namespace verdict

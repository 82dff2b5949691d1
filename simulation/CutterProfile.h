#pragma once
// A cutter seen from the side, as the verdict's replay reads it: by the
// distance from its axis, how high above the tip its cutting edge starts
// (the flute's bottom), and how high above the tip the part of it that does
// not cut starts (the body above a V-bit's or a taper's cone, the shank
// above the flute). Material the flute meets is cut; material the rest
// meets is a fault, whatever the toolpath meant.
//
// A thread mill cuts with its teeth alone, a ring from its radius in to
// its core's: the core cuts nothing, from the tip up. Above the teeth it
// is a neck no wider than the core up to its length out of the holder.
//
// The holder's width is not in a job's header: the shank is taken to rise
// for ever, so a holder is caught only where it is no wider than the shank.

#include "simulation/ParsedProgram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdict {

class CutterProfile
{
public:
    explicit CutterProfile(const tridexel::MillingTool& tool);

    // The radius within which the cutting edge reaches.
    double cuttingRadius() const { return cutting_; }
    // The radius within which any part of the tool stands (flute or shank).
    double outerRadius() const { return outer_; }
    // How high the cutting edge stands above the tip at `distance` from the
    // axis; infinity beyond the cutting radius.
    double cutBottom(double distance) const;
    // How fast cutBottom rises with the distance there (0 beyond the
    // cutting radius).
    double cutSlope(double distance) const;
    // How high the part that does not cut starts above the tip at
    // `distance`; infinity beyond the outer radius.
    double bodyBottom(double distance) const;
    // The cutting edge's top above the tip (the flute, or a cone's top when
    // that is lower).
    double cuttingTop() const { return cuttingTop_; }
    double fluteLength() const { return tool_.fluteLength; }
    // Whether the part of the tool a cut of `distance` meets above the
    // flute is a cone's body (a V-bit's or taper's) rather than the shank.
    bool tapered() const { return tool_.kind == 2 || tool_.kind == 3; }
    // The radius within which a thread mill's core stands (0: none).
    double coreRadius() const { return core_; }
    // Whether what stands at `distance` from the axis is the core.
    bool inCore(double distance) const { return distance < core_; }
    const tridexel::MillingTool& tool() const { return tool_; }

    static constexpr double kNone = std::numeric_limits<double>::infinity();

private:
    tridexel::MillingTool tool_;
    double cutting_ = 0.0;
    double outer_ = 0.0;
    double cuttingTop_ = 0.0;
    double core_ = 0.0;
    double coneTop_ = 0.0;
    double joinRadius_ = 0.0; // where a tapered ball's tip meets its cone
    double joinHeight_ = 0.0;
    double tanA_ = 0.0;
};

// Inline: the replay asks these at every cell a move passes.
inline double CutterProfile::cutBottom(double d) const
{
    if (!(d <= cutting_) || inCore(d))
        return kNone;
    const double R = tool_.radius;
    switch (tool_.kind) {
    case 0:
        return R - std::sqrt(std::max(0.0, R * R - d * d));
    case 2:
    case 3: {
        if (d <= joinRadius_) {
            if (tool_.kind == 3)
                return 0.0;
            const double rt = std::max(tool_.tipRadius, 0.0);
            return rt - std::sqrt(std::max(0.0, rt * rt - d * d));
        }
        return tanA_ > 0.0 ? joinHeight_ + (d - joinRadius_) / tanA_ : 0.0;
    }
    default:
        return 0.0;
    }
}

inline double CutterProfile::bodyBottom(double d) const
{
    if (inCore(d))
        return 0.0;
    if (core_ > 0.0 && d <= outer_)
        return std::max(cuttingTop_, tool_.neckTop);
    if (d <= cutting_)
        return cuttingTop_;
    if (d <= outer_)
        return std::max(cuttingTop_, tool_.shoulderLength);
    return kNone;
}

inline double CutterProfile::cutSlope(double d) const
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

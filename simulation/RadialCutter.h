#pragma once
// A cutter pointing at a bar's axis, met by the rays from the axis: where a
// ray enters the tool's cutting edge and its body. The tool stands with its
// tip `tip` from the axis and its axis `offset` beside the axis (machine Y);
// a ray leaves the axis at `across` from the tool's axis along X and turned
// by `turn` from it round the axis. A point `rho` out along the ray stands
// rho cos(turn) - tip above the tip, and sqrt(across^2 + (rho sin(turn) -
// offset)^2) from the tool's axis.
//
// Each part of the tool is {height >= f(distance)} within a radius, f
// convex and rising (a ball's arc, a cone, a flat): along a ray its height
// less f is concave, so the ray is inside along one stretch and its entry
// is found by Newton's steps from the nearest point the ray could enter.

#include "simulation/CutterProfile.h"

#include <cmath>

namespace verdict {

struct ToolRay
{
    double tip = 0.0;
    double offset = 0.0;
    double across = 0.0;
    // The turn (radians) by its sine and cosine, each taken once a ray.
    double sine = 0.0;
    double cosine = 1.0;

    void turnBy(double radians)
    {
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }
};

class RadialCutter
{
public:
    explicit RadialCutter(const CutterProfile& profile);

    static constexpr double kMiss = CutterProfile::kNone;

    // The nearest point of the ray (from the axis) inside the cutting edge
    // shrunk all round by `shrink`, kMiss when the ray passes it.
    double edgeEntry(const ToolRay& ray, double shrink = 0.0) const;
    // A point of the ray no farther out than edgeEntry's: kMiss exactly
    // where edgeEntry misses, and otherwise never beyond it (the edge rises
    // with the distance from the tool's axis, which the ray passes no
    // nearer than its distance across), so that where it lies beyond a
    // height the entry is known to lie beyond it too.
    double edgeEntryBound(const ToolRay& ray) const;
    // The same for the part of the tool that does not cut (the body above
    // a cone, the shank above the flute); `cone` says whether it is the
    // cone's body (within the cutting radius) that the ray meets first.
    double bodyEntry(const ToolRay& ray, bool* cone = nullptr, double shrink = 0.0) const;
    // Whether the point `rho` out along the ray lies inside the tool.
    bool holds(const ToolRay& ray, double rho) const;
    // How far from the tool's axis the ray passes at `rho`.
    static double distanceAt(const ToolRay& ray, double rho);

    // The lowest tip that keeps the whole tool, fattened sideways by
    // `margin`, off the ray's stretch from the axis to `reach`: the highest
    // tip of the tool that still holds a point of it; -infinity where no
    // tip does.
    double lowestClearTip(const ToolRay& ray, double reach, double margin) const;

    const CutterProfile& profile() const { return profile_; }
    // How far the tool's parts reach round its axis.
    double outerRadius() const { return profile_.outerRadius(); }

private:
    const CutterProfile& profile_;
};

} // namespace verdict

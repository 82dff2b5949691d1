#pragma once
// The height of a tab's profile along the path, shared by the engine's
// entry points.

#include "toolpath/engine/SupportPathProcessing.h"

#include <cmath>

namespace SupportPathProcessingNewNew {

// Segments shorter than this have no direction; points closer than this
// are one point.
constexpr double kNoLength = 1e-12;
constexpr double kSamePoint = 1e-7;

// Height at arc position x of a tab centred at arc position centre, with
// half width h. Throws "profile height overflow" for a non-finite result.
inline double profileHeight(const SupportProfile& profile, double x, double centre, double h)
{
    double z = profile.topZ;
    if (profile.shape == 1)
        z = profile.topZ - (profile.topZ - profile.footZ) * std::abs(x - centre) / h;
    if (!std::isfinite(z))
        fail("profile height overflow");
    return z;
}

inline bool isCut(const PathVertex& v)
{
    return v.moveKind == PathVertex::kCut;
}

inline double xyDistance(const PathVertex& a, const PathVertex& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace SupportPathProcessingNewNew

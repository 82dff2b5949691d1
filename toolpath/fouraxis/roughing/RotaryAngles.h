#pragma once
// Angles about the rotary axis, radians, in single precision: the wrapped
// angle in [0, 2 pi) and the signed shortest turn in (-pi, pi].

#include "geometry/MathConstants.h"

#include <cmath>

namespace Path4d {

// The 72 tool-direction bins, 5 degrees apart.
constexpr int kDirectionBins = 72;
constexpr float kDirectionBinStep = 0.08726647f;

inline float WrapAngle(float angle)
{
    float r = std::fmod(angle, Math::kTwoPiF);
    if (r < 0.0f)
        r += Math::kTwoPiF;
    return r >= Math::kTwoPiF ? 0.0f : r;
}

// The wrapped difference moved into (-pi, pi].
inline float SignedTurn(float difference)
{
    const float w = WrapAngle(difference);
    return w > Math::kPiF ? w - Math::kTwoPiF : w;
}

} // namespace Path4d

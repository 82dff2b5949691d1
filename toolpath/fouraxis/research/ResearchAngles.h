#pragma once
// The A-angle rules of the research planners, in single precision: angles
// wrapped into [0, 2 pi) or (-pi, pi], and an unwrapped angle carried on so
// that a path never jumps by a whole turn. The rest planner's two wrapping
// functions are the bodies; these are the names the research code reads.

#include "toolpath/fouraxis/roughing/RotaryAngles.h"

namespace FourAxisResearch {

// x in [0, 2 pi).
inline float Wrap0(float x)
{
    return Path4d::WrapAngle(x);
}

// x in (-pi, pi].
inline float WrapPi(float x)
{
    return Path4d::SignedTurn(x);
}

// The unwrapped angle of the wrapped angle a that lies nearest to the
// unwrapped angle p.
inline float Rebase(float p, float a)
{
    return p + WrapPi(a - Wrap0(p));
}

} // namespace FourAxisResearch

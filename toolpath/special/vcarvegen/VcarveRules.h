#pragma once
// The numeric rules of the older V-carve generator: a cutter's reach at a
// depth, the stages' tangents, the plain pass's pass settings, the cutting
// order, a clearing cutter's radius and the progress count. Single
// precision where the records are.

#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/special/vcarvegen/VcarveParams.h"

#include <cstdint>

namespace VcarveRules {

// tanf of the angle in degrees, the radians taken in double precision.
float tanDegrees(float degrees);

// The cutter's radius at depth `depth` below its tip: the V-bit's cone
// (types 2 and 3, tangent of `halfAngle`) capped by its radius; any other
// cutter its radius.
float reach(const ParamF& p, float depth);

// The same by the included angle (`toolAngle`, radians), as the plain
// pass and the clearing radius measure it.
float reachByIncludedAngle(const ParamF& p, float depth);

// A clearing cutter's radius over its whole depth range.
float clearingRadius(const ParamF& c);

// The cutting order of `pathOrder`: 0 and 1 swap, 2 to 4 stay, others 4.
PathOrders pathOrderOf(int32_t pathOrder);

// The plain pass: builder pass type, offset and spacing by machiningType.
// `usable` is false for a type whose spacing would never end a sweep
// (2 and unknown types), which makes no passes.
struct PlainPass
{
    int type = 0;
    double offset = 0.0;
    double spacing = 0.0;
    bool usable = true;
};
PlainPass plainPass(const ParamF& p, float reachAtDepth);

// Layers of a depth range: ceil(|(end - start) / stepDown|), 0 for a zero
// step-down.
int layerCount(const ParamF& p);

// The progress maximum sent with each stage label: the layers (and the
// final layer when enabled) times the V stage's regions; 0 for a zero
// step-down.
int progressCount(const ParamF& p, int regions);

// The index of the V layer (step `vStep`) that reaches `depth`: the
// quotient rounded up, less one; an exact quotient is that layer itself.
// 0 without V layers.
int vLayerIndex(double depth, double vStep);

} // namespace VcarveRules

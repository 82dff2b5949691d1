#pragma once
// The values the flat pass builders of the relief and 3D pocket generators
// derive from one record: the cutter's effective radius over the depth
// span, the shrink distance, the step-over, the pass kind and the ring
// order. Single precision, as the generators compute them.

#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/OffsetTypes.h"

namespace HeightMapPassRules {

struct PassValues
{
    float radius = 0.0f;   // effective radius over the depth span
    float shrink = 0.0f;   // -positionOffset - radius (0 outside pockets)
    float stepover = 0.0f; // 2 * base radius * stepOver / 100 (0 outside pockets)
    int kind = 0;          // 1 parallel pocket (type 3), 2 offset pocket (type 4), else 0
    PathOrders order = KeepOrder;
    bool climb = true;
};

// `taperedCorner`: a tapered ball nose (type 7) steps over by its corner
// radius, as the relief builders and the third pocket builder do; the
// other pocket builders use its tool radius.
PassValues passValues(const ContourParam& param, bool taperedCorner);

// The layers of the clearing builder: count and step over the signed span,
// a finishing layer thinner than the span taken from it. No layers for a
// step-down of 0.
struct ClearLayers
{
    int count = 0;
    float step = 0.0f;
};
ClearLayers clearLayers(const ContourParam& param);

// The clearing builder's pass kind, signed offset and step-over by
// machining type (both cone cutters halve toolAngle here).
struct ClearPass
{
    int kind = 0;
    float offset = 0.0f;
    float stepover = 0.0f;
};
ClearPass clearPass(const ContourParam& param);

} // namespace HeightMapPassRules

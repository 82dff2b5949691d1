#pragma once
// Ramp entries: the plunge at the start of a pass replaced by a descent on
// a slope along the pass itself, from a start height to the layer's working
// height, always ending on the pass's first point at full depth. The caller
// continues the pass from its second point.

#include "toolpath/engine/OffsetTypes.h"
#include "toolpath/engine/PathVertex.h"

namespace OffsetEngine {

struct RampSettings
{
    bool firstLayer = false; // the first layer also descends from the ramp start height
    float rampDistance = 0.0f;
    float rampAngle = 0.0f;           // radians, later layers and the finishing pass
    float firstLayerRampAngle = 0.0f; // radians
    float rampStartHeight = 0.0f;     // above the first layer's top
    float layerStep = 0.0f;           // depth of this layer
};

// The largest number of vertices one ramp may make; a slope so flat that it
// needs more is refused instead of filling memory.
constexpr size_t kMaxRampVertices = 10000000;

// The ramp vertices for the pass: a ramp start (0xffff00) at the start
// height, then cuts. Empty for a pass of fewer than two points or a setting
// that is not a number. Throws std::invalid_argument when the ramp would
// need more than kMaxRampVertices vertices.
std::vector<PathVertex> rampEntry(const PointList& points, const RampSettings& settings);

} // namespace OffsetEngine

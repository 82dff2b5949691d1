#pragma once
// The per-layer finishing work of a roughing plan without the roughing-only
// flag: every layer's contour pieces become one closed finishing circuit.

#include "CoarsePlannerParameters.h"
#include "CoarsePlanningResult.h"

#include <vector>

namespace CoarsePath4d {

// circuits and result.LayerStatistics are sized to result.Layers; layer i
// writes only slot i of both and its own pieces' reach and use.
void PlanFinishingLayers(PlanningResult& result, const PlannerParameters& parameters,
                         std::vector<std::vector<ToolPose>>& circuits);

} // namespace CoarsePath4d

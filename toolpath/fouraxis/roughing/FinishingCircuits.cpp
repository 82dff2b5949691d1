#include "FinishingCircuits.h"

#include <stdexcept>

namespace CoarsePath4d {

void PlanFinishingLayers(PlanningResult&, const PlannerParameters&,
                         std::vector<std::vector<ToolPose>>&)
{
    // The circuits' reach, segment and connection stages are not built yet.
    throw std::logic_error("Per-layer finishing circuits are not available yet");
}

} // namespace CoarsePath4d

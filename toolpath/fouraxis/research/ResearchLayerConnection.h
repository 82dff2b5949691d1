#pragma once
// One research layer's segments joined into the layer's single closed pose
// list. The Figure 9 endpoint tour cuts every segment once, in the
// orientation the cheapest closed tour of transfers chooses, and returns to
// its first pose. One body serves both stages.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
class FinishPlanner;
} // namespace FourAxisContours

namespace FourAxisResearch {

// By the planner's connection_strategy. Throws std::runtime_error "Unknown
// layer connection strategy" for a value other than 0, 1 or 2 (before any
// pose). Strategies 1 and 2 go to the closed-contour connector
// (Path4dConnector.h; strategy 2 always across contours), whose errors pass
// through, as do the tour's own errors "Unable to solve the Figure 9 endpoint TSP in
// layer <slice>", "Figure 9 transfer edge became invalid during
// reconstruction", "Unable to close the Figure 9 layer circuit", and the
// pose builder's errors pass through.
std::vector<FourAxisContours::MdsPose>
ConnectLayerSegments(const FourAxisContours::LayerAtoms& layer,
                     const std::vector<FourAxisContours::MdsSegment>& segments,
                     const FourAxisContours::MiddlePlanner& planner, bool allowCrossContour);

std::vector<FourAxisContours::MdsPose>
ConnectLayerSegments(const FourAxisContours::LayerAtoms& layer,
                     const std::vector<FourAxisContours::MdsSegment>& segments,
                     const FourAxisContours::FinishPlanner& planner, bool allowCrossContour);

} // namespace FourAxisResearch

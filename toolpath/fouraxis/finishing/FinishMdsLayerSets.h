#pragma once
// The finishing planner's closed-backbone and reachable results as MDS layer
// sets in pipeline coordinates, and the direct assembly of a tapered cutter,
// whose closed backbone is the stage's assembled set as it stands.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/PlanningResult.h"

namespace FourAxisFinishing {

// BuildMdsLayerSet for the finishing planner. With snapDirections each tool
// direction moves to the nearest allowed 5-degree direction of its span
// (the lower one on a tie; unchanged for an empty set) and a segment either
// of whose verification flags is set gets a true flag. Poses of a segment
// verified in fast mode carry adjusted 0, all others 1.
void BuildFinishMdsLayerSet(FourAxisContours::MdsLayerSet& out,
                            const FourAxisContours::PlanningResult& in,
                            const glm::vec3& sliceNormal, bool snapDirections);

// The tapered cutter's assembled set: the closed backbone with snapped
// directions, a tapered ball's tool points moved by its tip radius along
// the normal less the tool direction, poseCount counted and valid only
// when a pose is left.
void AssembleTaperedFinishLayerSet(FourAxisContours::MdsLayerSet& out,
                                   const FourAxisContours::PlanningResult& backbone,
                                   const glm::vec3& sliceNormal, const ToolGeometry& tool);

} // namespace FourAxisFinishing

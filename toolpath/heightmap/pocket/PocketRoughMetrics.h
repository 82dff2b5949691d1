#pragma once
// The small-hole figures the pocket-roughing members share.

#include "cad/step/selection/MaxVerticalToolMetric.h"
#include "toolpath/heightmap/pocket/PocketRoughHoleAnalysisSnapshot.h"
#include "toolpath/heightmap/pocket/PocketRoughSmallHoleMetrics.h"

namespace PocketRoughMetrics {

// The vertical-wall question the hole depths ask: the default filter with
// other surfaces admitted and no least diameter for concave walls.
StepFaceSelection::StepVerticalFaceFilterOptions verticalWallOptions();
// The larger of a hole's depth (0 when not finite, never below 0) and the
// vertical tool metric of its wall faces.
double machiningDepth(double depth, StepFaceSelectionMap walls);
// The small-hole tool requirement of a snapshot.
PocketRoughSmallHoleToolRequirement
smallHoleRequirementFromSnapshot(const PocketRoughHoleAnalysisSnapshot& snapshot);

} // namespace PocketRoughMetrics

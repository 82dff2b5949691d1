#pragma once
// The processing units of a 3D drill: whole closed holes whose faces are
// all committed, the committed parts of the others group by group, and
// committed faces outside holes one by one.

#include "cad/step/selection/StepFaceProcessingUnit.h"

#include <vector>

namespace DrillUnits {

// Models without a committed face are dropped.
std::vector<StepFaceSelection::StepFaceProcessingUnit>
drillUnits(const std::vector<StepFaceSelection::StepFaceProcessingUnit>& units);

} // namespace DrillUnits

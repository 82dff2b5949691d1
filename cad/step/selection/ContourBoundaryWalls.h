#pragma once
// The vertical faces of STEP models that stand on a closed contour drawn
// in the active frame's XY plane: those whose tessellation has an edge
// along the contour, so that a planner working with top-view contours can
// treat them as a face selection.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <string>
#include <utility>
#include <vector>

namespace StepFaceSelection {

// Per visible STEP model mesh under the object (its whole chain up to the
// object visible), the vertical faces with a tessellation edge longer than
// tolerance / 4 in XY whose ends both lie within `tolerance` of the closed
// contour, that are more than 0.01 high and wider than tolerance / 4.
// Empty for no scene, an empty id, fewer than three points or a tolerance
// that is not a finite positive number.
StepFaceSelectionMap
collectTopViewContourBoundaryVerticalFaceIds(const std::string& objectId,
                                             const std::vector<std::pair<double, double>>& contour,
                                             double tolerance);

} // namespace StepFaceSelection

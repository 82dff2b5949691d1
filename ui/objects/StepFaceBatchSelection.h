#pragma once
// The batch selection of the object selection card's finishing panel: one
// call selects, in every visible STEP model of the main scene, all faces a
// predicate accepts, or takes them out again when every one of them is
// selected already. Works on the meshes' face lists and the scene's
// selection; no widget involved.

#include "cad/step/StepFaceCache.h"

#include <functional>

namespace StepFaceBatchSelection {

using StepFacePredicate = std::function<bool(const StepFaceRecord&)>;

// Nothing without a main scene or with an empty predicate; nothing and no
// signal when no face matches.
void __selectStepFaces(const StepFacePredicate& predicate);

// A curved face: no plane, and for cylinders, cones and other surfaces an
// axis that leans from the vertical by more than vertical_angle_threshold;
// spheres, tori and cones of at least that half-angle always.
bool __isCurvedStepFace(const StepFaceRecord& face);
// An inclined plane: neither horizontal nor, within the threshold,
// vertical.
bool __isInclinedStepFace(const StepFaceRecord& face);

} // namespace StepFaceBatchSelection

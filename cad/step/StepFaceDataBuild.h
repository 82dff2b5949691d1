#pragma once
// Building the face data of a STEP shape from its face and edge maps.
// Includes OpenCASCADE: only for sources inside cad/step.

#include "cad/step/StepFaceSelection.h"

#include <TopTools_IndexedMapOfShape.hxx>

namespace StepFaceSelection {

// Both maps made by TopExp::MapShapes from one shape (faces, edges).
// `timings` may be null. A geometry-library failure arrives as a
// std::runtime_error carrying the library's message.
StepFaceSelectionData buildStepFaceSelectionData(const TopTools_IndexedMapOfShape& faceMap,
                                                 const TopTools_IndexedMapOfShape& edgeMap,
                                                 BuildStepFaceDataTimings* timings);

} // namespace StepFaceSelection

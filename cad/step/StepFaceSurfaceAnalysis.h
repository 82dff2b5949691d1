#pragma once
// What kind of surface one face of a STEP shape lies on, and its placement,
// radii, area, z range, angular span and inside sense. Includes
// OpenCASCADE: only for sources inside cad/step.

#include "cad/step/StepFaceCache.h"

#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>

namespace StepFaceSelection {

// True for a non-null plane, cylinder, cone, sphere or torus of exactly that
// type (a subclass does not count).
bool isElementarySurface(const Handle(Geom_Surface) & surface);

// Writes every field of `record` from `face`: the fields this analysis owns
// as the face gives them, the others at their start values. Failures of a
// single sample or conversion try are skipped; other library failures reach
// the caller.
void analyzeStepFaceSurface(StepFaceRecord& record, const TopoDS_Face& face, int faceIndex);

} // namespace StepFaceSelection

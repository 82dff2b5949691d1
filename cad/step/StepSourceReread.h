#pragma once
// The one way a STEP face mesh's source file is read again: the owner's
// path, the extension and file checks of stepSourceFile, then the STEP
// reader. Includes OpenCASCADE: only for sources inside cad/step.

#include "cad/step/StepFaceCacheRebuild.h"

#include <TopoDS_Shape.hxx>

namespace StepFaceSelection {

// Sets `state` for the mesh's source and, when it is a regular file,
// returns its shape (readStepShape: std::runtime_error when it cannot be
// read); a null shape otherwise.
TopoDS_Shape readOwnerStepSource(const Mesh* mesh, StepSourceFile& state);

} // namespace StepFaceSelection

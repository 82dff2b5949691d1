#pragma once
// Faces a 3D pocket takes when nobody chose any: every face of one
// category on the visible STEP models under the given objects. Vertical
// walls are never taken; floors too small for the cutter and planes at the
// foot of narrow holes are dropped, and faces shaded from above on request.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

enum Pocket3DAutoFaceSelectionKind : int32_t {
    CurvedFaces = 0,      // cylinders, spheres, cones, other surfaces, tori
    SlopedPlanes = 1,     // planes neither horizontal nor walls
    HorizontalPlanes = 2, // horizontal planes
    AllButWalls = 3,      // kinds 0, 1 and 2 together
};

// Walks the whole subtree of each mesh once; a visible STEP model with
// current records contributes its selected faces (ascending) under its
// uuid. Any other kind value selects nothing.
StepFaceSelectionMap collectPocket3DAutoFaceSelectionMap(const std::vector<Mesh*>& meshes,
                                                         Pocket3DAutoFaceSelectionKind kind,
                                                         bool applyTopShading);

// The same for the main scene's objects by id (empty, repeated and unknown
// ids skipped).
StepFaceSelectionMap collectPocket3DAutoFaceSelectionMap(const std::vector<std::string>& objectIds,
                                                         Pocket3DAutoFaceSelectionKind kind,
                                                         bool applyTopShading);

} // namespace StepFaceSelection

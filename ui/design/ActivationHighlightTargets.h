#pragma once
// What the Design page highlights for the active operation: the meshes to
// select and the chosen STEP faces per STEP model mesh.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <string>
#include <vector>

class Paths;

struct ActivationHighlightTargets
{
    std::vector<std::string> meshIds;
    StepFaceSelectionMap faceSelection;

    bool empty() const { return meshIds.empty() && faceSelection.empty(); }
};

namespace ActivationHighlight {

// The operation's chosen meshes (the model meshes of a 3D contour or 3D
// chamfer) and, for the face kinds, its face map; the face map's meshes
// stand in for chosen meshes when there are none. Empty for null.
ActivationHighlightTargets targetsFor(const Paths* path);

// Whether the highlight selects whole STEP models rather than single faces.
bool selectsWholeModels(const Paths* path, const ActivationHighlightTargets& targets);

} // namespace ActivationHighlight

#pragma once
// A face selection in its two forms: on the STEP model meshes themselves
// (picked face and selected faces) and as a StepFaceSelectionMap kept by
// operations and cards; the conversions between them and the small edits
// of one mesh's selection that picking shares.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// The committed faces of each distinct STEP model mesh of the list that
// has any; null, other kinds and repeats are skipped.
StepFaceSelectionMap captureStepFaceSelectionMap(const std::vector<Mesh*>& meshes);
// The same over the main scene's selected meshes; empty without one.
StepFaceSelectionMap captureCurrentStepFaceSelectionMap();
// Puts the map's faces on the visible STEP model meshes of the main scene
// it names, selects those meshes in place of the scene's selection and
// announces it; the number of faces now selected on them.
int32_t restoreStepFaceSelectionMapToScene(const StepFaceSelectionMap& map);

// Appends the ids, then sorts the whole list and drops repeats.
void addStepFaceIdsToSelection(Mesh* mesh, const std::vector<int32_t>& ids);
// Drops every occurrence of the ids; a picked face among them is cleared.
void removeStepFaceIdsFromSelection(Mesh* mesh, const std::vector<int32_t>& ids);
void deselectStepFace(Mesh* mesh, int32_t id);
// Positive ids, sorted, without repeats; the picked face stays when it is
// selected, else becomes the largest selected id (or -1 for none).
void normalizeMeshStepFaceSelection(Mesh* mesh);
// Normalises the mesh's selection and keeps `meshes` in step: out when it
// holds no face, appended when it does and is not listed.
void syncSelectedMeshList(Mesh* mesh, std::vector<Mesh*>& meshes);

} // namespace StepFaceSelection

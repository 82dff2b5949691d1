#pragma once
// What the 3D view asks of the STEP face selection when a click or the hover
// meets a STEP model mesh: whether a choose session runs
// (StepFaceChooseState.h), and the pick, grow and drop rules that keep the
// view's selection list in step. A picked face stands alone (no chain,
// feature, bounds or thread growth), and the STEP face cache a mesh carries
// is kept as loaded.

#include "StepFaceChooseState.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Each is false and changes nothing unless `mesh` is a STEP model mesh with
// a picked face above 0. A pick taken while a choose session runs marks the
// session's selection as changed; the mesh's selection is left normalised
// and the list in step with it (syncSelectedMeshList).
// Commits the picked face alone on its mesh (other meshes keep theirs) and
// lists the mesh in `changed`.
bool selectPickedStepFace(Mesh* mesh, std::vector<Mesh*>& changed);
// Adds the picked face to the mesh's committed faces and keeps the mesh in
// `selection`.
bool expandPickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection);
// Drops the picked face from the committed faces; a mesh keeping faces
// picks its largest one, a mesh left without faces loses its picked face
// and leaves `selection`.
bool removePickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection);

// Removes null entries and repeats in place, keeping first occurrences in
// their order.
void normalizeSelectedMeshes(std::vector<Mesh*>& meshes);

// The hover hook of the frame: nothing to do.
void logStepHoverFaceIfChanged(int32_t faceIndex);

} // namespace StepFaceSelection

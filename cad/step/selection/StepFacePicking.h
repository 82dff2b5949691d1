#pragma once
// What the 3D view asks of the STEP face selection when a click or the hover
// meets a STEP model mesh: whether a choose session runs
// (StepFaceChooseState.h), and the pick, grow and drop rules that keep the
// view's selection list in step. The running session decides what a pick
// stands for: a pocket-finishing wall alone, a similarity pick with its
// chain and feature or every face of the same bounds, a thread pick with
// its whole hole or wall and the similar ones; a face that cannot be taken
// is refused and withdrawn.

#include "cad/step/selection/StepFaceChooseState.h"

#include <cstdint>
#include <functional>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Each is false and changes nothing unless `mesh` is a STEP model mesh with
// a picked face above 0; a refused pick is false too. A pick taken while a
// choose session runs marks the session's selection as changed, and the
// list is kept in step with the meshes' selections (syncSelectedMeshList).
// The first pick: it replaces the selection.
bool selectPickedStepFace(Mesh* mesh, std::vector<Mesh*>& changed);
// A pick of a face not yet selected on the mesh: it joins the selection.
bool expandPickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection);
// A pick of a selected face: it leaves the selection with what it stands
// for.
bool removePickedStepFace(Mesh* mesh, std::vector<Mesh*>& selection);

// Takes out of the mesh's selection what the session's growth rules reach
// from its picked face alone (at least that face).
void removeStepFaceSimilaritySelection(Mesh* mesh);
// The selection `growth` makes of the picked face alone; the mesh's own
// selection and picked face are given back. Empty without a growth or a
// picked face.
std::vector<int32_t> collectGrowthFromPickedFace(Mesh* mesh,
                                                 const std::function<void(Mesh*)>& growth);
// The picked face becomes the only selected face of all visible models.
void selectOnlyPickedStepFace(Mesh* mesh, std::vector<Mesh*>* meshes);

// Removes null entries and repeats in place, keeping first occurrences in
// their order.
void normalizeSelectedMeshes(std::vector<Mesh*>& meshes);

// The hover hook of the frame: nothing to do.
void logStepHoverFaceIfChanged(int32_t faceIndex);

} // namespace StepFaceSelection

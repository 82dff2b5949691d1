#pragma once
// Face and hole questions about STEP model meshes (kind 1024): which faces
// the user committed, which of them belong to closed holes, and whether the
// mesh's face records are current. The records are the current face
// records of the mesh's StepFaceCache (faceIndex, origin on the axis,
// inClosedHole with closedHoleId); face ids count from 1.

#include "cad/step/selection/StepFaceProcessingUnit.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// The face ids the user committed on the mesh: its selected face list
// (ids from 1 up, each once, in first-occurrence order), or the picked face
// alone when the list is empty. Empty for a null mesh.
std::vector<int32_t> collectCommittedStepFaceIds(Mesh* mesh);

// The units of a 3D drill: per mesh (null entries and repeats skipped),
// one unit per closed hole a committed face touches (all the hole's faces,
// ascending) and one per committed face outside any hole, in the order of
// the committed faces that lead to them; a mesh yielding none, and any
// object that is no STEP model, gives one whole-object unit (no faces).
// Only `mesh` and `faceIds` are filled.
std::vector<StepFaceProcessingUnit>
buildClosedHoleProcessingUnits(const std::vector<Mesh*>& meshes);

// Makes the mesh's current face records (stepFaceWorldRecords) valid for
// its present frame, the active coordinate system's (see StepFaceFrame.h),
// rebuilding them only when that frame moved: transformed records, face
// bounds from the mesh's vertices and closed holes grouped in the frame.
// False for a null mesh, one that is no STEP model, or one without records.
bool ensureCurrentStepFaceSignatures(Mesh* mesh);

} // namespace StepFaceSelection

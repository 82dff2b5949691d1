#pragma once
// Face and hole questions about STEP model meshes (kind 1024): which faces
// the user committed, which of them belong to closed holes, and whether the
// mesh's face records are current. The records are the current face
// records of the mesh's StepFaceCache (faceIndex, origin on the axis,
// inClosedHole with closedHoleId); face ids count from 1.

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// The faces of one closed hole of one STEP model.
struct ClosedHoleProcessingUnit
{
    Mesh* mesh = nullptr;
    std::vector<int32_t> faceIds; // ascending
    int32_t closedHoleId = -1;    // the hole's number in the face records; -1 when split off
};

// The face ids the user committed on the mesh: its selected face list
// (ids from 1 up, each once, in first-occurrence order), or the picked face
// alone when the list is empty. Empty for a null mesh.
std::vector<int32_t> collectCommittedStepFaceIds(Mesh* mesh);

// One unit per closed hole that has a committed face, mesh by mesh in list
// order (a mesh listed twice gives its units twice), holes in the order in
// which their first face record appears. A unit holds all of the hole's
// faces, committed or not. Meshes that are not STEP models, or whose
// records are not current, give none.
std::vector<ClosedHoleProcessingUnit>
buildClosedHoleProcessingUnits(const std::vector<Mesh*>& meshes);

// Makes the mesh's current face records (stepFaceWorldRecords) valid for
// its present frame, the active coordinate system's (see StepFaceFrame.h),
// rebuilding them only when that frame moved: transformed records, face
// bounds from the mesh's vertices and closed holes grouped in the frame.
// False for a null mesh, one that is no STEP model, or one without records.
bool ensureCurrentStepFaceSignatures(Mesh* mesh);

} // namespace StepFaceSelection

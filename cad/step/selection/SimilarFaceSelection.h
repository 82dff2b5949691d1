#pragma once
// Picks that select over every visible STEP model, not only the picked
// one: faces of the same bounds as the picked face (pocket sessions), the
// picked hole and its like (thread-hole sessions) and the picked thread
// wall and its like (thread-wall sessions); the tests that decide whether
// a face can start them and the reverse operations that withdraw a group.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/ThreadWalls.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

enum class StepFacePickMode : int32_t {
    Replace = 0, // the group becomes the whole selection of the visible models
    Add = 1,
    Remove = 2,
};

// The visible STEP model meshes of the main scene whose records can be
// made current, layer by layer, each subtree depth first, each once.
std::vector<Mesh*> collectVisibleStepMeshesInScene();

// Every face of the visible models with the picked face's box centre
// height and/or size (within 0.001; a quarter turn matches), as the pocket
// options ask. `meshes`, when given, is the view's selection list, kept in
// step.
bool selectSameBoundsFaces(Mesh* mesh, StepFacePickMode mode, std::vector<Mesh*>* meshes);

// Whether the hole is listed as refused for the running thread-hole choice.
bool isThreadHoleChooseExcluded(const std::string& meshUuid, int32_t closedHoleId);

// Whether face `faceId` is in an unshaded, not refused closed hole.
bool isThreadHolePickFace(Mesh* mesh, int32_t faceId);
// The faces of the mesh's unshaded holes matching `reference` under the
// session's options, ascending.
std::vector<int32_t> collectSimilarThreadHoleFaceIds(Mesh* mesh, const StepFaceRecord& reference,
                                                     bool isPickedMesh, bool skipExcluded);
bool selectSimilarThreadHoles(Mesh* mesh, bool replace, std::vector<Mesh*>* meshes);
bool removeSimilarThreadHoles(Mesh* mesh, std::vector<Mesh*>* meshes);

// Whether face `faceId` is in a usable thread wall (an outer wall, or an
// unshaded hole wall).
bool isThreadWallPickFace(Mesh* mesh, int32_t faceId);
std::vector<int32_t> collectSimilarThreadWallFaceIds(Mesh* mesh, const ThreadWallFeature& reference,
                                                     int32_t pickedFaceId, bool isPickedMesh);
bool selectSimilarThreadWalls(Mesh* mesh, bool replace, std::vector<Mesh*>* meshes);
bool removeSimilarThreadWalls(Mesh* mesh, std::vector<Mesh*>* meshes);

} // namespace StepFaceSelection

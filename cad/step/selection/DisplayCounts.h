#pragma once
// The number a card or object list shows for a face choice: faces, 3D
// pocket units, holes (each once, plus loose faces) or thread walls,
// falling back to the choose session's and the objects' own counts.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Values outside the list count nothing of their own.
enum class StepFaceDisplayCountMode : int32_t {
    Faces = 0,
    ChooseTypeFaces = 1,
    Pocket3DUnits = 2,
    HoleFeatures = 3,
    ThreadWalls = 4,
};

// The count of `mode` from the map (or, for holes and walls, the meshes'
// current selection when the map is empty); when that is 0, or for other
// modes, the count without a mode.
int32_t getStepFaceDisplayCount(StepFaceDisplayCountMode mode, const std::vector<Mesh*>& meshes,
                                const StepFaceSelectionMap& map, int32_t selectedObjectCount,
                                int32_t storedObjectCount);
// The count a running or ended choose session shows, else the stored
// object count when above 0, else the selected one.
int32_t getStepFaceDisplayCount(const std::vector<Mesh*>& meshes, int32_t selectedObjectCount,
                                int32_t storedObjectCount);

// Without grouping (or without a scene) the face count; with it, each hole
// counts once and every other face once.
int32_t countStepFaceSelectionDisplayUnits(const StepFaceSelectionMap& map, bool groupByHole);
// The units with faces a thread operation on the map would make; 0
// without a scene.
int32_t countThreadWallProcessingUnits(const StepFaceSelectionMap& map);
// Distinct ids of at least 1 per entry, summed.
int32_t countSelectedStepFaces(const StepFaceSelectionMap& map);
// Committed faces of the distinct STEP model meshes, summed.
int32_t countCommittedStepFacesOfMeshes(const std::vector<Mesh*>& meshes);

} // namespace StepFaceSelection

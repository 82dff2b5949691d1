#pragma once
// Growing a picked face of a STEP model into the faces that obviously
// belong with it, in a similarity choose session: its chain (neighbours
// across shared edges that continue it) and its feature (faces anywhere on
// the model of the same sort and size or height). Both edit only the
// mesh's selected faces (and picked face); the caller normalises the
// selection and keeps the view's list in step.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

enum StepFaceFeatureClass : int32_t {
    HoleWall = 0,   // vertical cylinder-like wall, concave
    BossWall = 1,   // vertical cylinder-like wall, convex
    FloorPlane = 2, // horizontal plane facing up
    OtherFace = 3,  // any other face that can form a feature
    NoFeature = 4,  // vertical plane, down-facing plane, leaning bore, none
};

// Adds the chain grown from the picked face (with the growth test of the
// face groups), leaving out and taking out faces hidden from above.
void stepFaceChainSelection(Mesh* mesh);

// Adds the faces of the picked face's feature class at about its height
// (holes: radius and wall height), leaving out and taking out shaded ones.
void stepFaceFeatureSelection(Mesh* mesh);

// While faces are chosen for pocket finishing, vertical walls neither grow
// nor join a growth.
bool isPocketFinishingWallFace(const StepFaceRecord* record);

StepFaceFeatureClass classifyFeatureFace(const StepFaceRecord* record);

// A plane facing down within 1.0 of the model's lowest face centroid.
bool isBottomDownFacingPlane(const StepFaceRecord& record, double lowestCentroidZ);

// The current records by face id (see buildStepFaceTable): ids beyond every
// record and neighbour list, the picked one included, have no entry.
std::vector<const StepFaceRecord*>
buildStepFaceSignatureIndex(Mesh* mesh, const std::vector<StepFaceRecord>& records,
                            int32_t pickedFaceId);

} // namespace StepFaceSelection

#pragma once
// One hole of the pocket-roughing hole analysis and the holes sorted into
// the sets that decide which operation machines them: claimed by a drill
// or thread item, or left to the roughing as large or small holes.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <cstdint>
#include <string>
#include <vector>

struct PocketRoughHoleFeature
{
    // "Circular|<object>|<hole>", "SpecialBlind|<object>|<feature>" or
    // "SpecialThrough|<root object>|<contour index>".
    std::string key;
    std::string rootObjectId; // empty when the mesh lies outside the analysed objects
    std::string objectId;     // the STEP model mesh; empty for contour-only holes
    int32_t featureId = -1;   // hole id, plane feature id or contour index
    int32_t logicalHoleId = -1;
    int32_t featureKind = 0; // 0 circular hole, 1 special feature
    bool blind = false;      // ends in a floor: machined through its faces
    double circleDiameter = 0.0;
    double contourWidth = 0.0;
    double classSize = 0.0; // what decides tiny, small and large
    double depth = 0.0;
    std::vector<int32_t> holeFaceIds;
    std::vector<int32_t> selectionFaceIds;
    std::vector<int32_t> ownFaceIds;
    StepFaceSelectionMap ownFaceSelection;
    bool claimed = false;
    bool skipped = false;  // a contour not tied to one hole
    int32_t sizeClass = 0; // 0 claimed, 1 large, 2 small
};

struct PocketRoughHoleFeatureSets
{
    std::vector<PocketRoughHoleFeature> allHoles; // ascending key, bytewise
    std::vector<PocketRoughHoleFeature> claimedHoles;
    std::vector<PocketRoughHoleFeature> unclaimedHoles;
    std::vector<PocketRoughHoleFeature> largeHoles;
    std::vector<PocketRoughHoleFeature> smallHoles;
    int32_t missingClaimedHoleCount = 0;
    int32_t skippedContourCount = 0;
    bool setsConsistent = true;
    std::vector<uint64_t> largeHoleContourIndices; // into the through-contour features, ascending
    std::vector<uint64_t> smallHoleContourIndices;
    StepFaceSelectionMap tinyFeatureFaceSelection;
    StepFaceSelectionMap tinyFeatureOwnFaceSelection;
};

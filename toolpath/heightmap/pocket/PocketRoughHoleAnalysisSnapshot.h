#pragma once
// Everything the pocket roughing knows of the holes of its objects at one
// moment: the top-view openings, the classified holes and the face
// selections derived from them. A value; its face maps hold only positive
// ids, each list ascending without repeats, no empty key or list.

#include "toolpath/heightmap/pocket/PocketRoughHoleFeature.h"
#include "toolpath/heightmap/pocket/PocketRoughThroughContourFeature.h"

struct PocketRoughHoleAnalysisSnapshot
{
    std::vector<PocketRoughThroughContourFeature> throughContourFeatures;
    PocketRoughHoleFeatureSets holeFeatureSets;
    StepFaceSelectionMap allHoleFaceSelection; // blind holes' selection faces
    StepFaceSelectionMap largeHoleFaceSelection;
    StepFaceSelectionMap smallHoleFaceSelection;
    bool smallHoleFacesComplete = true;
    int32_t smallHolesWithoutFacesCount = 0;
    bool smallHoleContoursComplete = true;
    int32_t smallHoleContourMismatchCount = 0;
    // What the main roughing leaves out: tiny features, claimed holes,
    // unresolved contours and small holes (all their faces, then their own
    // faces alone).
    StepFaceSelectionMap roughExcludedFaceSelection;
    StepFaceSelectionMap roughExcludedOwnFaceSelection;
};

#pragma once
// The per-face records of a STEP shape, built from its face and edge maps.
// Includes OpenCASCADE: only for sources inside import/step.

#include "StepFaceCache.h"

#include <TopTools_IndexedMapOfShape.hxx>

#include <cstdint>
#include <vector>

struct StepFaceSelectionData
{
    // One per face of the face map, in map order: faces[n - 1] has id n.
    std::vector<StepFaceRecord> faces;
    // Per face, the ascending ids of the other faces sharing an edge of the
    // edge map with it.
    std::vector<std::vector<int32_t>> faceNeighbours;
};

namespace StepFaceSelection {

struct BuildStepFaceDataTimings
{
    double faceRecordsMs = 0.0;
    double edgeFacesMs = 0.0;
    double classificationMs = 0.0;
    double faceNeighboursMs = 0.0;
    double finalizeMs = 0.0;
};

// Both maps made by TopExp::MapShapes from one shape (faces, edges).
// `timings` may be null.
StepFaceSelectionData buildStepFaceSelectionData(const TopTools_IndexedMapOfShape& faceMap,
                                                 const TopTools_IndexedMapOfShape& edgeMap,
                                                 BuildStepFaceDataTimings* timings);

} // namespace StepFaceSelection

#pragma once
// The face data of a STEP model: one record per B-rep face and the face
// neighbour lists, as the build hands them over. Free of OpenCASCADE; the
// build itself is declared in StepFaceDataBuild.h.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <vector>

// The codes the record stores in `surfaceKind`, `blendRole` and
// `carrierKind` (plain int32 fields): StepSurfaceKind::Plane and the like
// compare with the fields as they stand.
namespace StepSurfaceKind {
enum Code : int32_t {
    None = -1,
    Plane = 0,
    Cylinder = 1,
    Sphere = 2,
    Cone = 3,
    Other = 4,
    Torus = 5,
};
} // namespace StepSurfaceKind

namespace StepFaceBlendRole {
enum Code : int32_t {
    None = 0,
    ToroidalBlend = 1, // a concave torus face
    EdgeBlend = 2,     // a partial cylinder or small plane between two walls
};
} // namespace StepFaceBlendRole

namespace CarrierKind {
enum Code : int32_t {
    None = 0,
    Chamfer = 1,
    Fillet = 2,
};
} // namespace CarrierKind

struct StepFaceSelectionData
{
    // One per face of the face map, in map order: faces[n - 1] has id n.
    std::vector<StepFaceRecord> faces;
    // Per face, the ascending ids of the other faces sharing an edge of the
    // edge map with it.
    std::vector<std::vector<int32_t>> faceNeighbours;
};

namespace StepFaceSelection {

// How long each phase of one face data build took, in milliseconds.
struct BuildStepFaceDataTimings
{
    double faceRecordsMs = 0.0;
    double edgeFacesMs = 0.0;
    double classificationMs = 0.0;
    double faceNeighboursMs = 0.0;
    double finalizeMs = 0.0;
};

} // namespace StepFaceSelection

namespace StepFaceSelection {

// Whether a neighbour of a `group` face, outside the group, is an
// up-facing horizontal plane within 0.15 of height `z`. Records are found
// at position index - 1, or by search when that one holds another face.
bool hasAdjacentUpFacingPlaneAtHeight(const std::vector<int32_t>& group,
                                      const std::vector<StepFaceRecord>& records,
                                      const std::vector<std::vector<int32_t>>& faceNeighbours,
                                      double z);

// The same, or a cone hanging from height `z` that meets no face but the
// group's: a drill point closes the hole as a floor does.
bool hasAdjacentFloorAtHeight(const std::vector<int32_t>& group,
                              const std::vector<StepFaceRecord>& records,
                              const std::vector<std::vector<int32_t>>& faceNeighbours, double z);

} // namespace StepFaceSelection

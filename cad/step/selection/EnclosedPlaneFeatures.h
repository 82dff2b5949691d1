#pragma once
// Pocket floors of STEP models: connected groups of horizontal plane faces
// whose every neighbour outside the group is a wall starting at the floor
// and rising above it, with their walls, extent in the active frame's XY
// plane, height, wall height and whether they close a blind hole.

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct EnclosedHorizontalPlaneFeature
{
    std::string meshUuid;
    int32_t seedFaceId = -1;          // smallest face id of the floor
    std::vector<int32_t> faceIds;     // the floor's planes, ascending
    std::vector<int32_t> wallFaceIds; // its neighbours outside, ascending
    bool isBlindHoleBottom = false;   // all walls are one blind hole's
    int32_t blindHoleId = -1;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0; // active frame
    double minSpan = 0.0;                                  // the smaller XY extent
    double floorZ = 0.0;                                   // middle of the floor's triangles' Z
    double topZ = 0.0;                                     // highest wall top
    double depth = 0.0;                                    // topZ - floorZ, above 0.01
};

// The floors among `faceIds` of the mesh, in ascending seed face id; with
// `upFacingOnly` down-facing planes are no candidates.
std::vector<EnclosedHorizontalPlaneFeature>
collectEnclosedHorizontalPlaneFeatures(Mesh* mesh, const std::vector<int32_t>& faceIds,
                                       bool upFacingOnly);

// The floors among `faceIds`, up-facing planes only.
std::vector<EnclosedHorizontalPlaneFeature>
collectEnclosedHorizontalPlaneFeaturesBy2DBounds(Mesh* mesh, const std::vector<int32_t>& faceIds);

// The up-facing floors of every visible STEP model mesh under the main
// scene's objects (each mesh once), grouped by mesh uuid in byte order;
// `applyTopShadingFilter` first drops the planes shaded from above.
std::vector<EnclosedHorizontalPlaneFeature>
collectEnclosedHorizontalPlaneFeaturesFromObjects(const std::vector<std::string>& objectIds,
                                                  bool applyTopShadingFilter);

// Whether every neighbour outside the floor group is a wall whose bottom is
// within 0.15 of `floorZ` and whose top is above it; fills the walls
// (ascending) and `topZ`, their highest top.
bool collectEnclosingWallFaces(Mesh* mesh, const std::vector<int32_t>& group,
                               std::vector<int32_t>& wallFaceIds, double& topZ, double floorZ);

} // namespace StepFaceSelection

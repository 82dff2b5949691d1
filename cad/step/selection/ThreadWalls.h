#pragma once
// The walls a 3D thread can be cut into: inner walls (closed holes made of
// upright round faces) and outer walls (convex upright round faces of one
// axis and radius, edge-connected, covering the full turn over their whole
// height), and the processing units a thread operation's objects become.

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceProcessingUnit.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct ThreadWallFeature
{
    std::vector<int32_t> faceIds;                // ascending
    bool isClosedHole = false;                   // an inner wall
    int32_t closedHoleId = -1;                   // -1 for an outer wall
    bool hasAxis = false;                        // outer walls only
    float axisOrigin[3] = {0.0f, 0.0f, 0.0f};    // model coordinates
    float axisDirection[3] = {0.0f, 0.0f, 1.0f}; // unit, model coordinates
    double radius = 0.0;
    double zMin = 0.0; // frame heights
    double zMax = 0.0;
};

// An upright cylinder (or a cone under one degree), no blend, of a usable
// radius and height.
bool isThreadWallFace(const StepFaceRecord& record);

// Two faces of one wall: both wall faces of one kind and orientation, axes
// within 0.1 degree and 0.1 of each other, radii alike, and with
// `requireZContact` Z ranges at most 0.1 apart.
bool isSameThreadWall(const StepFaceRecord& a, const StepFaceRecord& b, bool requireZContact);

// Measures a wall of the given faces of the current records; an outer one
// must cover the full turn at every height. `out` is left as it was on
// failure.
bool buildThreadWallFeature(const std::vector<StepFaceRecord>& records,
                            std::vector<int32_t> faceIds, bool closedHoleMode, int32_t closedHoleId,
                            ThreadWallFeature& out);

// The walls of one STEP model mesh, by smallest face id.
std::vector<ThreadWallFeature> collectThreadWallFeatures(Mesh* mesh);

// The edge-connected groups of the selected faces of a wall, each
// ascending, led by their first face in the wall's order.
std::vector<std::vector<int32_t>>
splitSelectedThreadWallFaces(Mesh* mesh, const ThreadWallFeature& wall,
                             const std::unordered_set<int32_t>& selected);

// Per object: one unit per selected wall (with its height range and, for
// an outer wall, its axis), one per connected group of a partly selected
// hole, one per other committed face, or one for the whole object.
std::vector<StepFaceProcessingUnit>
buildThreadWallProcessingUnits(const std::vector<Mesh*>& meshes);

} // namespace StepFaceSelection

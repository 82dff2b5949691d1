#pragma once
// One unit of work of a 3D generator on a scene object: the whole object,
// or some of its STEP faces with the height range and feature faces they
// stand for, and for axial features the axis.

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct StepFaceProcessingUnit
{
    Mesh* mesh = nullptr;         // not owned; valid while the scene keeps it
    std::vector<int32_t> faceIds; // empty: the whole object
    bool hasZRange = false;       // zMin, zMax and featureFaceIds are valid
    double zMin = 0.0;            // in the active coordinate system's frame
    double zMax = 0.0;
    std::vector<int32_t> featureFaceIds;         // all faces of the feature
    bool hasAxis = false;                        // axisOrigin, axisDirection, radius valid
    bool ignoreAxis = false;                     // set by consumers only
    float axisOrigin[3] = {0.0f, 0.0f, 0.0f};    // model coordinates
    float axisDirection[3] = {0.0f, 0.0f, 1.0f}; // unit, model coordinates
    double radius = 0.0;
};

} // namespace StepFaceSelection

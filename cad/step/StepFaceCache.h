#pragma once
// The per-face data of a STEP model that its face mesh carries: one record
// per B-rep face, the records under the mesh's world matrix, the face
// neighbour lists and the cached top-shading results. The STEP face code
// fills and reads it; the scene node only creates, copies and frees it.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

// StepSurfaceKind: -1 none, 0 plane, 1 cylinder, 2 sphere, 3 cone, 4 other,
// 5 torus. StepFaceBlendRole: 0 none, 1 toroidal blend, 2 edge blend.
struct StepFaceRecord
{
    int32_t faceIndex = 0;
    int32_t surfaceKind = -1;
    int32_t blendRole = 0;
    double area = 0.0;
    glm::vec3 axis{0.0f};
    glm::vec3 centroid{0.0f};
    glm::vec3 origin{0.0f};
    double radius = 0.0;
    double semiAngle = 0.0;
    double angularSpan = 0.0;
    double zMin = 0.0;
    double zMax = 0.0;
    double worldBoxMin[3] = {0.0, 0.0, 0.0};
    double worldBoxMax[3] = {0.0, 0.0, 0.0};
    bool worldBoxValid = false;
    double wallHeight = 0.0;
    double wallZMin = 0.0;
    double wallZMax = 0.0;
    int32_t closedHoleId = -1;
    double closedHoleRadius = 0.0;
    double closedHoleDepth = 0.0;
    bool inClosedHole = false;
    bool closedHoleHasFloor = false;
    double majorRadius = 0.0;
    double blendSize = 0.0;
    int32_t carrierKind = 0;
    double carrierWidth = 0.0;
    glm::vec3 widthPointA{0.0f};
    glm::vec3 widthPointB{0.0f};
    std::vector<glm::dvec3> widthSamples;
    bool carrierMeasured = false;
    int32_t carrierGroupId = -1;
    bool topShaded = false;
    int32_t topShadingFaceIndex = -1;
    bool isInternal = false;
};

// A cached top-shading result of the face selection.
struct StepTopShadingCache
{
    bool valid = false;
    double parameterA = -1.0;
    double parameterB = -1.0;
    std::vector<bool> topShaded;
    std::vector<int32_t> topShadingFaceIndex;
};

struct StepFaceCache
{
    std::vector<StepFaceRecord> stepFaceRecords;
    std::vector<StepFaceRecord> stepFaceWorldRecords;
    glm::mat4 stepFaceWorldMatrix{1.0f};
    bool stepFaceWorldRecordsValid = false;
    std::vector<std::vector<int32_t>> stepFaceNeighbours;
    StepTopShadingCache stepFaceChainCache;
    StepTopShadingCache stepFaceFeatureCache;
};

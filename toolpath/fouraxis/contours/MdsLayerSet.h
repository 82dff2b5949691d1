#pragma once
// The tool poses, layers and layer sets the middle and finishing stages pass
// between their steps, in single-precision pipeline coordinates. A pipeline
// point q maps to the contour planner's planning frame as rotation·q +
// translation of its set. Plain values: copies are deep.

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace FourAxisContours {

struct PipelinePose
{
    glm::vec3 position{0.0f};      // tool point
    glm::vec3 toolDirection{0.0f}; // unit
    std::uint8_t rapid = 0;        // 1 on retract and transfer poses
    std::uint8_t adjusted = 0;
    std::uint8_t directLinked = 0;
    glm::vec3 surfaceNormal{0.0f}; // unit
    // Reachable tool directions: bit k is the direction k·5 degrees in the
    // planner's layer plane, bits 64-71 in the second word.
    std::array<std::uint64_t, 2> directionMask{{0, 0}};
    std::uint8_t moved = 0;
};

struct MdsLayer
{
    float height = 0.0f;          // mean height of the layer's atoms along the slice normal
    std::int32_t layerIndex = -1; // -1: the layer exists only because a segment named it
    std::vector<std::vector<PipelinePose>> segments; // a closed segment repeats its first pose
    std::vector<std::int32_t> segmentContours;       // parallel to segments; may be shorter
    std::vector<bool> segmentFlags;                  // parallel to segments; may be shorter
    std::uint64_t reusedChainEdges = 0;
    std::uint64_t droppedContacts = 0;
    std::uint64_t bypassedCornerEdges = 0;
    std::uint64_t repairedContacts = 0;
    std::uint64_t stableAxisContacts = 0;
    std::uint64_t directLinks = 0;
    std::uint64_t liftedLinks = 0;
    std::uint64_t safetyRetracts = 0;
    std::vector<PipelinePose> path; // the assembled, closed layer path
};

struct MdsLayerSet
{
    bool valid = false;
    glm::vec3 sliceNormal{0.0f, 0.0f, 1.0f};
    glm::mat3 rotation{1.0f}; // planning point = rotation * q + translation
    glm::vec3 translation{0.0f};
    std::uint64_t poseCount = 0;
    // Stage statistics: zero when built, copied by copies, filled by the
    // finishing stage.
    double profileSlicingSeconds = 0.0;
    double regionSeconds = 0.0;
    double backboneSeconds = 0.0;
    double reachableSeconds = 0.0;
    double assemblyCheckSeconds = 0.0;
    double bridgeCleanupSeconds = 0.0;
    double connectionSeconds = 0.0;
    double exportSeconds = 0.0;
    std::uint64_t directLayerLinks = 0;
    std::uint64_t retractLayerLinks = 0;
    float retractRadiusMin = 0.0f;
    float retractRadiusMax = 0.0f;
    float retractRadiusAvg = 0.0f;
    std::uint64_t bridgeCandidates = 0;
    std::uint64_t bridgesAccepted = 0;
    std::uint64_t bridgesSkippedShort = 0;
    std::uint64_t bridgesSkippedClearance = 0;
    std::uint64_t bridgesSkippedDirection = 0;
    std::vector<MdsLayer> layers; // ascending layer index
};

} // namespace FourAxisContours

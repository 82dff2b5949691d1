#pragma once
// The artificial-bridge cleanup of the finishing stage: the closed regions
// join a layer's islands with bridges over gaps without material, and the
// closed backbone runs over them. Each bridge is sampled in the layer plane;
// every long enough run of samples clear of the tool-safe contours that one
// fixed tool direction can reach (a tool of the finishing length standing at
// every sample without touching a contour) becomes an extra cutting segment
// of its layer.

#include "toolpath/fouraxis/contours/LayerClosedRegions.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/finishing/FinishProgramHeader.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace FourAxisFinishing {

// The obstacles of one layer: its tool-safe contours of at least three
// points in the layer plane, kept closed.
struct LayerObstacles
{
    std::int32_t layerIndex = 0;
    FourAxisContours::MdsLayer* layer = nullptr;
    std::vector<std::vector<glm::vec2>> polygons;
};

using LayerObstacleLookup = std::unordered_map<std::int32_t, LayerObstacles>;

enum BridgeCleanupStatus : std::int32_t {
    kBridgeNoObstacles = 0, // counted as skipped clearance
    kBridgeShort = 1,
    kBridgeNoClearRun = 2,
    kBridgeNoDirection = 3,
    kBridgeAccepted = 4
};

struct BridgeCleanupResult
{
    std::int32_t status = kBridgeNoObstacles;
    std::int32_t layerIndex = -1;
    glm::vec2 from{0.0f}; // bridge ends in the layer plane (0 for status 0)
    glm::vec2 to{0.0f};
    FourAxisContours::MdsLayer* layer = nullptr;
    std::vector<std::vector<FourAxisContours::PipelinePose>>
        runs; // accepted cutting runs, in order
};

// What every bridge is judged with, read-only during the loop.
struct BridgeCleanupInputs
{
    const std::vector<FourAxisContours::RegionBridge>& bridges;
    const LayerObstacleLookup& lookup;
    glm::vec3 u{1.0f, 0.0f, 0.0f}; // the layer frame
    glm::vec3 v{0.0f, 1.0f, 0.0f};
    glm::vec3 axis{0.0f, 0.0f, 1.0f}; // the slice normal, unit
    glm::vec2 centre{0.0f};           // the rotary axis in the layer plane
    float clearance = 0.0f;           // ρ
    float minimumRun = 0.0f;          // m
    float sampleStep = 0.0f;          // h
    float toolLength = 0.0f;
};

// The inputs of the stage: ρ = max(0.001, tip radius) + 0.01, m = max(0.05,
// 0.25·max(0.025, spacing)), h = max(0.025, min(0.5·max(0.001, tip radius),
// min(max(0.025, spacing), 0.1))).
BridgeCleanupInputs
MakeBridgeCleanupInputs(const std::vector<FourAxisContours::RegionBridge>& bridges,
                        const LayerObstacleLookup& lookup, const FourAxisContours::MdsLayerSet& set,
                        float atomicSpacing, float tipRadius, float toolLength);

// One entry per layer of the set, with the polygons of its tool-safe contours.
LayerObstacleLookup BuildLayerObstacleLookup(FourAxisContours::MdsLayerSet& set,
                                             const FourAxisContours::LayerContours& toolSafe,
                                             const FourAxisContours::LayerFrame& frame);

// Judges bridge i into out (the body of the parallel loop).
void CleanUpArtificialBridge(const BridgeCleanupInputs& inputs, std::size_t i,
                             BridgeCleanupResult& out);

// Every bridge judged in parallel, one result per bridge at its position.
// The lowest failing bridge's exception is rethrown after the loop.
std::vector<BridgeCleanupResult> CleanUpArtificialBridges(const BridgeCleanupInputs& inputs);

// The tally in bridge order: duplicates of an accepted bridge of the same
// layer (both ends within 0.02 mm, in either order) are neither counted nor
// added; accepted runs are appended to their layers as segments of contour
// -1 and flag false. candidates is left 0.
FinishBridgeCounts TallyBridgeCleanup(const std::vector<BridgeCleanupResult>& results);

// The whole step on the assembled set: lookup, loop and tally, with
// candidates = the number of bridges. Nothing happens without bridges or
// layers.
FinishBridgeCounts CleanUpFinishBridges(FourAxisContours::MdsLayerSet& set,
                                        const std::vector<FourAxisContours::RegionBridge>& bridges,
                                        const FourAxisContours::LayerContours& toolSafe,
                                        float atomicSpacing, float tipRadius, float toolLength);

} // namespace FourAxisFinishing

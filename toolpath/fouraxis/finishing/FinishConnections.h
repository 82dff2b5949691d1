#pragma once
// The finishing layers' segments joined into one tool path per layer, all
// layers in parallel. In FAST validation the selected contacts are filtered
// first: every pose is tested against the workpiece, a colliding one turned
// in 5-degree steps or pushed off the surface, or dropped, and neighbours
// that can no longer be joined straight get a short local link or split the
// segment. Then each layer's safety radius, and the segment connection.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace FourAxisFinishing {

// The inputs every layer shares, read-only during the loop.
struct FinishConnectionSettings
{
    bool fastValidation = false;
    std::shared_ptr<ToolCollision::Mesh> collisionMesh;             // may be empty
    const ToolGeometry* tool = nullptr;                             // may be null
    const FourAxisContours::LayerContours* layerContours = nullptr; // tool-safe contours by layer
    float fallbackRadius = 150.0f;
    bool dynamicSafetyRadius = false;
    glm::vec3 axisOrigin{0.0f}; // a point of the rotary axis, pipeline coordinates
    FourAxisContours::LayerFrame layerFrame;
    float safetyClearance = 0.0f;
    float globalSafetyRadius = 0.0f; // the stage-wide safety radius
    float atomicSpacing = 0.0f;
    float toolLength = 0.0f;
    bool taperedTool = false;
};

// Every layer of the set connected in parallel (one layer per chunk), with a
// progress line every 50 layers and at the last. The lowest failing layer's
// exception is rethrown after the loop; layers above it are skipped.
void ConnectFinishLayers(FourAxisContours::MdsLayerSet& layerSet,
                         const FinishConnectionSettings& settings);

// One layer: the contact filter (FAST validation with a model and a tool),
// the safety radius and the segment connection. header supplies the frame.
void ConnectFinishLayer(FourAxisContours::MdsLayer& layer,
                        const FourAxisContours::MdsLayerSet& header,
                        const FinishConnectionSettings& settings);

// The contact filter: replaces the layer's segments and their bookkeeping.
void FilterSelectedContacts(FourAxisContours::MdsLayer& layer,
                            const FourAxisContours::MdsLayerSet& header,
                            const FinishConnectionSettings& settings);

// The machine steps of a move that turns the workpiece: at most 2 degrees
// and a 0.005 mm chord estimate each; 0 beyond 1 000 000 or not finite.
std::int64_t RotaryStepCount(const ToolCollision::Pose& a, const ToolCollision::Pose& b);

// Whether the move from a to b that turns the workpiece stays clear at the
// ends and middles of its machine steps (2 degrees and a 0.005 mm chord
// estimate each). Planning poses.
bool RotaryStepsClear(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                      const ToolCollision::Pose& a, const ToolCollision::Pose& b);

// The radius of the safety cylinder the layer's retracts may use.
float FinishLayerSafetyRadius(const FourAxisContours::MdsLayer& layer,
                              const FourAxisContours::MdsLayerSet& header,
                              const FinishConnectionSettings& settings);

} // namespace FourAxisFinishing

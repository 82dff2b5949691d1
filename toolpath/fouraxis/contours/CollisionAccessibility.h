#pragma once
// Finishing reachability with collision: every atom and tool direction tested
// against the material near the layer (the collision tree of edges), with
// the tapered cutter's solid where there is one, and outside fast mode
// against the workpiece mesh. Edges next to the atom are only tested where
// they leave a sphere about its contact point.

#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsPose.h"
#include "toolpath/fouraxis/contours/TaperedCollisionProfile.h"

#include <cstdint>
#include <optional>

namespace FourAxisContours {

class FinishPlanner;

// Owned by the caller, one set per layer.
struct CollisionTreeCounters
{
    std::uint64_t visitedNodes = 0;
    std::uint64_t prunedNodes = 0;
    std::uint64_t exactTests = 0;
};

struct CollisionTraversalContext
{
    const FourAxisContours::ContourAtom* atom = nullptr;
    const FinishPlanner* planner = nullptr;
    float exclusionRadiusSquared = 0.0f;
    const TaperedCollisionProfile* profile = nullptr;
    FourAxisContours::MdsPose pose;
    const ProfileQuery* query = nullptr;
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
};

// One sample pose of a move from first to last, against the material edges.
struct SweepTraversalContext
{
    FourAxisContours::MdsPose first;
    float sliceTolerance = 0.0f;
    float exclusionRadiusSquared = 0.0f;
    FourAxisContours::MdsPose last;
    const TaperedCollisionProfile* profile = nullptr;
    const ProfileQuery* query = nullptr;
    FourAxisContours::MdsPose sample;
    const FinishPlanner* planner = nullptr;
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
};

// Contact of the part of edge between parameters s0 and s1 (none when s0 >= s1).
bool SegmentPieceHits(const FourAxisContours::ContourAtom& edge,
                      const CollisionTraversalContext& context, float s0, float s1);

// The finishing solid's test of edge at pose, probing length along it.
bool ProbeHitsSegment(const FourAxisContours::ContourAtom& edge,
                      const FourAxisContours::MdsPose& pose, const FinishPlanner& planner,
                      float length);

// True when no edge under node blocks the tool. Pruning by the profile takes
// effect only when a query is given.
bool ToolClearOfCollisionTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                              const glm::vec3& queryMin, const glm::vec3& queryMax,
                              const glm::vec3& origin, const glm::vec3& vector,
                              float vectorLengthSquared, float margin,
                              const CollisionTraversalContext& context, const ProfileQuery* query,
                              CollisionTreeCounters* counters, bool pruning);

// As ToolClearOfCollisionTree for a move's sample pose: edges of the first
// pose's slice within the exclusion radius of either end's contact point are
// skipped, every other edge is tested whole (without a profile by the
// finishing solid over tool_length_mm).
bool SweepPoseClearOfCollisionTree(const FourAxisContours::AtomTree& tree, std::int32_t node,
                                   const glm::vec3& queryMin, const glm::vec3& queryMax,
                                   const glm::vec3& origin, const glm::vec3& vector,
                                   float vectorLengthSquared, float margin,
                                   const SweepTraversalContext& context, const ProfileQuery* query,
                                   CollisionTreeCounters* counters, bool pruning);

// Rewrites every atom's arcs of layer.
void ComputeCollisionAccessibility(FourAxisContours::LayerAtoms& layer,
                                   const FourAxisContours::AtomTree& tree,
                                   const FinishPlanner& planner,
                                   const std::optional<TaperedCollisionProfile>& profile,
                                   CollisionTreeCounters* counters);

} // namespace FourAxisContours

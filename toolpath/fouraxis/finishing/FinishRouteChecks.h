#pragma once
// The tests and small helpers the finishing export strings its layers
// together with: the safety radius at a route pose, the append rule of the
// route, the entry points of a closed layer run near the tool, the direct
// link between neighbouring layers and the short retract. The contour tests
// work in pipeline coordinates on the layers' tool-safe contours in the
// layer plane; they complement the collision model's sweeps.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/contours/LayerFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace FourAxisFinishing {

// What the safety radius at a pose is computed from, prepared by the export.
struct FinishRadiusInputs
{
    float toolRadius = 0.0f;     // the larger of half the tip and half the shank diameter
    float fallbackRadius = 0.0f; // returned unchanged when nothing else applies
    std::map<std::int32_t, float> layerExtents; // largest radial distance of each layer's contours
    float largestExtent = 0.0f;
};

// The safety-cylinder radius at a route pose of layer layerIndex: with FAST
// validation and a planning model the workpiece's reach in a slab about the
// pose, else with the dynamic radius the contours' largest reach, each plus
// the tool radius, never below the pose's own distance, plus the clearance;
// otherwise the fallback radius.
float DynamicSafetyRadius(const FinishRadiusInputs& inputs, const FinishExportSettings& settings,
                          const ToolGeometry& tool, std::int32_t layerIndex,
                          const ToolCollision::FinishLayerPose& pose);

// Appends pose unless it repeats the last one (same rapid flag, position and
// direction within 1e-6).
void AppendExportPose(std::vector<ToolCollision::FinishLayerPose>& route,
                      const ToolCollision::FinishLayerPose& pose);

struct FinishEntryCandidate
{
    std::uint64_t index = 0;
    double cost = 0.0; // the arc at the larger radius plus the straight distance
};

// The at most four cheapest entry poses of a closed run (at least four poses,
// first equal to last) within maxDistance and maxAngleDegrees of reference,
// cheapest first, ties by index. Rapid poses and the repeated last pose are
// never candidates. out is cleared first.
void RankClosedRunEntries(std::vector<FinishEntryCandidate>& out,
                          const ToolCollision::FinishLayerPose& reference,
                          const std::vector<ToolCollision::FinishLayerPose>& run,
                          double maxDistance, double maxAngleDegrees);

// The contour lists a move is tested against (null entries are skipped), in
// the layer frame, with the tool length of the tests.
struct ContourObstacleSet
{
    std::vector<const std::vector<std::vector<glm::vec3>>*> lists;
    FourAxisContours::LayerFrame frame;
    float toolLength = 0.0f;
};

// A pose of the contour tests, in pipeline coordinates.
struct ContourTestPose
{
    glm::vec3 point{0.0f};
    glm::vec3 direction{0.0f};
};

// Whether the part of the tool from offset to length along d (from p)
// starts or ends inside a contour of the list or touches one of its edges.
bool ToolSegmentHitsContours(const glm::vec3& p, const glm::vec3& d,
                             const std::vector<std::vector<glm::vec3>>& contours,
                             const FourAxisContours::LayerFrame& frame, float length, float offset);

// The tool tested at the interior samples of the move from a to b (at most
// 0.1 mm and 1 degree apart, at least one), against every list of the set.
bool PoseMoveHitsContours(const ContourTestPose& a, const ContourTestPose& b,
                          const ContourObstacleSet& obstacles, float length, float offset);

// Whether a and b, of layers one apart and close enough, may be joined by a
// straight cutting move: never in FAST validation, without adaptive links or
// without contours; with a planning model the sweep must be clear, and the
// tool above one tip diameter must keep off the contours of both layers and
// their neighbours.
bool AdjacentLayerDirectLinkClear(const FinishExportSettings& settings, const ToolGeometry& tool,
                                  const FourAxisContours::MdsLayerSet& set,
                                  const FourAxisContours::LayerFrame& frame, float toolLength,
                                  float tipDiameter, const ToolCollision::FinishLayerPose& a,
                                  const ToolCollision::FinishLayerPose& b);

// A retract from a to b lifted by a fraction of the way to their full
// retract points aUp and bUp (planning frame).
struct ShortRetractQuery
{
    const ToolCollision::FinishLayerPose& a;
    const ToolCollision::FinishLayerPose& b;
    glm::vec3 aUp{0.0f};
    glm::vec3 bUp{0.0f};
    const FourAxisContours::MdsLayerSet& set;
    const ContourObstacleSet& obstacles;
};

// Whether the retract lifted by t keeps the tool off the obstacle contours
// (the lifted poses and the three moves a → A', A' → B', B' → b). On success
// the lifted poses, rapid and of b's layer, go to liftedA and liftedB when
// given; on failure they are left untouched.
bool ShortRetractClear(const ShortRetractQuery& query, ToolCollision::FinishLayerPose* liftedA,
                       ToolCollision::FinishLayerPose* liftedB, float t);

} // namespace FourAxisFinishing

#pragma once
// The middle tool's rest boundaries: from boundary A (the closed path of
// every slice layer) the rest planner's planning input, and per layer the
// zones radially inside the path but outside the area it encloses (what an
// outside tool cannot reach), and the layers where such a zone is large
// enough to machine. All in the planning frame, whose z axis is the rotary
// axis.

#include "geometry/clipper2/Clipper2.h"
#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/StageSettings.h"
#include "toolpath/fouraxis/rest/MiddleIntersection.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Path4d {

struct RestBoundaryLayer
{
    Clipper2Lib::PathsD restPaths;
    std::int32_t layerIndex = -1; // -1 until the layer is processed
    bool valid = false;           // the rest paths are stored
};

struct MiddleRestBoundaries
{
    Path4d::RoughingPlanningResult planningInput;
    Path4d::RestPolygonsByLayer restPaths;       // layer index -> rest paths
    std::unordered_set<std::int32_t> restLayers; // a rest path of at least 0.05 mm^2
};

// Every layer's closed loop of tool points (x, y).
using RestLoopMap = std::unordered_map<std::int32_t, Clipper2Lib::PathD>;

// The rest paths of every layer of the planning input, in parallel. The
// error of the lowest failing layer is thrown, whatever the schedule.
std::vector<RestBoundaryLayer>
BuildRestBoundaries(const Path4d::RoughingPlanningResult& planningInput, const RestLoopMap& loops);

// Throws std::runtime_error with the messages of MiddleStageMessages.
MiddleRestBoundaries
BuildMiddleRestBoundaries(const FourAxisContours::MdsLayerSet& boundaryA,
                          const FourAxisContours::SlicedContours& slices,
                          const PlanningFrame& frame, const FourAxisContours::FourAxisMesh& mesh,
                          const FourAxisContours::MiddleStageSettings& settings);

} // namespace Path4d

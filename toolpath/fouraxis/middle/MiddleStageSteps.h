#pragma once
// The steps of the middle stage with rules of their own: the two planners'
// settings records, the checks of boundary A, the pose filter after the
// middle offsets, the collision gate after the selection, the mesh in the
// planning frame for the connector and the connector's statistics lines.

#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/contours/PlannerParameters.h"
#include "toolpath/fouraxis/contours/StageSettings.h"
#include "toolpath/fouraxis/middle/MiddleStage.h"
#include "toolpath/fouraxis/middle/Stage4Connection.h"
#include "toolpath/fouraxis/rest/RestPlannerParameters.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"
#include "toolpath/fouraxis/rest/ThreeSliceSelection.h"

#include <cstdint>
#include <unordered_set>

namespace Path4d {

// The contour planner's record for the middle tool: layers at the slice
// spacing, the reach of the finishing settings' tool length.
FourAxisContours::PlannerParameters
MiddleContourPlannerParameters(const FourAxisContours::SlicedContours& slices,
                               const FourAxisContours::FinishStageSettings& finish,
                               const FourAxisContours::MiddleStageSettings& middle);

// The rest planner's record: the middle tool in both tool slots, rotary
// closed loops at the middle stepover and segment spacing.
Path4d::RestPlannerParameters
MiddleRestPlannerParameters(const FourAxisContours::MiddleStageSettings& middle);

// Throws BoundaryAEmpty when boundary A is not valid or has no pose. Then,
// layer by layer, every non-empty path is moved onto the plane of its
// slice's first contour point (stored as the layer's height) and must be
// closed: at least 4 poses, the last within 1e-3 mm of the first
// (BoundaryLayerWithoutSlice, BoundaryAUnclosed). Empty paths are skipped.
void CheckBoundaryA(FourAxisContours::MdsLayerSet& boundaryA,
                    const FourAxisContours::SlicedContours& slices);

// Drops the poses of layers that hold no rest, keeping the order, and
// recounts the finishing poses.
void KeepRestLayerPoses(Path4d::RoughingPlanningResult& offsets,
                        const std::unordered_set<std::int32_t>& restLayers);

// A colliding base pose or bridge stops the stage (BasePathCollides);
// colliding offset poses alone are left to the rest regions.
void CheckMiddleSelection(const Path4d::ThreeSliceSelection& selection);

// The job's mesh with every vertex and corner in the planning frame.
FourAxisContours::TriangleMesh MeshInPlanningFrame(const FourAxisContours::FourAxisMesh& mesh,
                                                   const PlanningFrame& frame);

// "Middle layer links: ..." and, when short retracts were tried, "Middle
// short retracts: ...", through the four-axis report sink (standard error).
void ReportMiddleConnection(const Path4d::Stage4ConnectionCounters& counters, bool shortRetracts);

} // namespace Path4d

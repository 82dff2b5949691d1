/*
 * Holds the rules that the middle stage applies between its larger planning calls. Settings are
 * copied into planner records by value, while boundary A and the middle offsets are edited in
 * place, so whatever reads them afterwards sees the corrected data. The checks stop the stage by
 * throwing std::runtime_error with texts from MiddleStageMessages. Nothing here keeps state
 * between calls.
 */
#include "toolpath/fouraxis/middle/MiddleStageSteps.h"

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/middle/MiddleStageMessages.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

namespace Path4d {

FourAxisContours::PlannerParameters
MiddleContourPlannerParameters(const FourAxisContours::SlicedContours& slices,
                               const FourAxisContours::FinishStageSettings& finish,
                               const FourAxisContours::MiddleStageSettings& middle)
{
    const ToolGeometry& tool = middle.middleTool;
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = tool;
    p.layer_height_mm = slices.spacing;
    p.atomic_spacing_mm = finish.atomicSpacing;
    p.direction_step_deg = 5.0f;
    // Tool sizes are given as diameters and the record wants radii, so a 6 mm tip becomes 3 mm.
    // Halving is done in double and narrowed to float once.
    p.tool_tip_radius_mm = float(0.5 * tool.tipDiameter);
    p.tool_shank_radius_mm = float(0.5 * tool.shankDiameter);
    p.min_tool_length_mm = 0.001f;
    p.tool_length_mm = float(tool.overallLength);
    // The reach comes from the finishing settings, while the tool length one line above is the
    // middle tool's own overall length; the two may differ.
    p.reach_length_mm = finish.toolLength;
    p.retract_distance_mm = 200.0f;
    p.collision_allowance_mm = 0.0001f;
    p.feed_rate_mm_per_min = 800.0f;
    p.orientation_candidates = 2000;
    p.direction_smoothing_iterations = 200;
    p.min_mds_segment_length_mm = finish.minMdsSegmentLength;
    p.segment_length_low_mm = 2.0f;
    p.segment_length_high_mm = 10.0f;
    // A negative minimum is raised to 0 before the unsigned cast; without the clamp, -1 would turn
    // into a huge atom count.
    p.min_mds_segment_atoms = std::uint64_t(std::max(0, finish.minMdsSegmentAtoms));
    p.research_min_atoms = 1;
    p.research_min_length_mm = 4.0f;
    // With orientation optimisation off, the requested direction is the one the slices were cut
    // along, which is also the normal CheckBoundaryA measures heights with.
    p.requested_slice_direction = slices.direction;
    p.optimize_orientation = false;
    p.connection_strategy = 1;
    return p;
}

Path4d::RestPlannerParameters
MiddleRestPlannerParameters(const FourAxisContours::MiddleStageSettings& middle)
{
    const ToolGeometry& tool = middle.middleTool;
    const float tipRadius = float(0.5 * tool.tipDiameter);
    Path4d::RestPlannerParameters p;
    p.FinishingTool = tool;
    p.RoughingTool = tool;
    p.LayerHeight = 0.2f;
    p.AtomicSpacing = 0.2f;
    p.DirectionStepDegrees = 5.0f;
    p.ToolTipRadius = tipRadius;
    p.ToolShankRadius = float(0.5 * tool.shankDiameter);
    // Tip and roughing radius share one value because the same tool fills both slots, so a change
    // to one has to be carried to the other.
    p.RoughingToolRadius = tipRadius;
    p.MinimumToolLength = 0.001f;
    p.ToolLength = float(tool.overallLength);
    p.RetractDistance = 35.0f;
    p.GeometryTolerance = 0.0001f;
    p.FeedRate = 800.0f;
    p.RoughingEnabled = true;
    p.RoughingStrategy = Path4d::RoughingStrategyKind::Rotary;
    p.CylinderStockRadius = 0.0f;
    p.RoughingFinishAllowance = 0.0f;
    p.RoughingStepover = middle.middleStepover;
    p.RoughingSegmentSpacing = middle.middleSegmentSpacing;
    p.RoughingSafeClearance = 1.0f;
    p.SkipUnorientableLoops = false;
    p.MiddleToolInnermostContour = true;
    p.OrientationCandidateCount = 2000;
    p.DirectionSmoothingIterations = 50;
    // This record uses a fixed planning z as its slice direction, unlike the contour planner's
    // record, which takes the direction from the slices.
    p.SliceDirection = glm::vec3(0.0f, 0.0f, 1.0f);
    p.OptimizeOrientation = false;
    p.ConnectionStrategy = Path4d::LayerConnectionStrategy::Path4dClosedContours;
    return p;
}

void CheckBoundaryA(FourAxisContours::MdsLayerSet& boundaryA,
                    const FourAxisContours::SlicedContours& slices)
{
    // The later steps rely on at least one pose, so an unusable set is refused before any layer is
    // touched.
    if (!boundaryA.valid || boundaryA.poseCount == 0)
        throw std::runtime_error(MiddleStageMessages::BoundaryAEmpty);
    const glm::vec3& normal = slices.direction;
    for (FourAxisContours::MdsLayer& layer : boundaryA.layers) {
        if (layer.path.empty())
            continue;
        // The slice is looked up by layer index, not by position in the list, and both its contour
        // list and its first contour must hold something before front().front() may be read.
        const auto slice = slices.layers.find(layer.layerIndex);
        if (slice == slices.layers.end() || slice->second.empty() || slice->second.front().empty())
            throw std::runtime_error(
                fmt::format(MiddleStageMessages::BoundaryLayerWithoutSlice, layer.layerIndex));
        const float height = glm::dot(normal, slice->second.front().front());
        // Each pose slides along the normal only, so its in-plane position is kept. With normal
        // (0, 0, 1) and height 12.4, a pose at z 12.35 moves up by 0.05. This lands on the plane
        // only if the normal has unit length.
        for (FourAxisContours::PipelinePose& pose : layer.path)
            pose.position += (height - glm::dot(normal, pose.position)) * normal;
        layer.height = height;
        // Measured after the move, so a height difference between the first and last pose no
        // longer counts, only an in-plane gap. The limit is squared: a gap of 0.0005 mm gives
        // 2.5e-7 and passes. Four poses are a triangle plus its repeated start.
        const glm::vec3 gap = layer.path.back().position - layer.path.front().position;
        if (layer.path.size() < 4 || glm::dot(gap, gap) > 1e-6f)
            throw std::runtime_error(MiddleStageMessages::BoundaryAUnclosed);
    }
}

void KeepRestLayerPoses(Path4d::RoughingPlanningResult& offsets,
                        const std::unordered_set<std::int32_t>& restLayers)
{
    std::vector<Path4d::ToolPose>& poses = offsets.Poses;
    poses.erase(
        std::remove_if(poses.begin(), poses.end(),
                       [&](const Path4d::ToolPose& p) { return restLayers.count(p.Slice) == 0; }),
        poses.end());
    // The count must follow the erase, or it would still include finishing poses of dropped
    // layers.
    offsets.FinishingPoseCount =
        std::uint64_t(std::count_if(poses.begin(), poses.end(), [](const Path4d::ToolPose& p) {
            return p.Kind == Path4d::ToolpathKind::Finishing;
        }));
}

void CheckMiddleSelection(const Path4d::ThreeSliceSelection& selection)
{
    // The offset count appears in the message but not in the condition: 0 base poses, 7 offset
    // poses and no bridges pass.
    if (selection.UnsafeBasePoseCount != 0 || !selection.BridgeSafety.empty())
        throw std::runtime_error(
            fmt::format(MiddleStageMessages::BasePathCollides, selection.UnsafeBasePoseCount,
                        selection.UnsafeOffsetPoseCount, selection.BridgeSafety.size()));
}

FourAxisContours::TriangleMesh MeshInPlanningFrame(const FourAxisContours::FourAxisMesh& mesh,
                                                   const PlanningFrame& frame)
{
    // Rotation comes first and translation second; swapping them would rotate the offset as well.
    const auto place = [&frame](const glm::vec3& p) {
        return frame.rotation * p + frame.translation;
    };
    FourAxisContours::TriangleMesh out;
    out.vertices.reserve(mesh.vertices.size());
    for (const glm::vec3& v : mesh.vertices)
        out.vertices.push_back(place(v));
    out.triangles.reserve(mesh.triangles.size());
    // Triangles carry their own corner points instead of indices, so they are transformed
    // separately. The connector takes its reach from the vertices and its collision model from the
    // triangles, so both must be in the same frame.
    for (const ToolCollision::MeshSlicerTriangle& t : mesh.triangles)
        out.triangles.push_back({place(t.v0), place(t.v1), place(t.v2)});
    return out;
}

void ReportMiddleConnection(const Path4d::Stage4ConnectionCounters& counters, bool shortRetracts)
{
    FourAxis::Report(FourAxis::ReportStream::Error,
                     fmt::format("Middle layer links: direct={}, safe transfers={}, total "
                                 "retracts={}\n",
                                 counters.directLayerLinks, counters.layerRetracts,
                                 counters.totalRetracts));
    // Retract connections include the short lifts, so the difference is the cylinder transfers: 12
    // connections with 5 short ones print 7. The subtraction is unsigned and needs the short count
    // to be no larger than the total.
    if (shortRetracts)
        FourAxis::Report(FourAxis::ReportStream::Error,
                         fmt::format("Middle short retracts: accepted={}, cylinder transfers={} "
                                     "(target model trial)\n",
                                     counters.shortRetracts,
                                     counters.retractConnections - counters.shortRetracts));
}

} // namespace Path4d

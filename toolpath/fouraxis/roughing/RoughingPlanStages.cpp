/*
 * Builds the shared lookup over all contour pieces and runs one of two roughing strategies on the
 * sliced layers. The rotary strategy works layer by layer in parallel, testing each layer's loop
 * against the pieces of every layer through the index. The axial strategy instead slices the
 * planning triangles again for its collision tests and writes its counters into the result. Both
 * return lists of poses grouped into components, and both expect settings that already carry the
 * roughing tool's radii.
 */
#include "toolpath/fouraxis/roughing/RoughingPlanStages.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/roughing/ContourOrderedPoses.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"
#include "toolpath/fouraxis/roughing/RadialCoverage.h"
#include "toolpath/fouraxis/roughing/SliceLoopPlanning.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace CoarsePath4d {

// Walks layers, contours and pieces once, filling the flat list, the per-layer lists and the two
// extremes together. The stored pointers refer to elements of the layers' own vectors, so resizing
// or reallocating those vectors afterwards leaves the index dangling.
PlanSegmentIndex IndexLayerSegments(const std::vector<RoughingLayer>& layers)
{
    PlanSegmentIndex index;
    index.PerLayer.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        for (const auto& contour : layers[i].Contours)
            for (const AtomicSegment& s : contour) {
                index.All.push_back(&s);
                index.PerLayer[i].push_back(&s);
                index.LargestAtomRadius = std::max(index.LargestAtomRadius,
                                                   std::hypot(s.SurfacePoint.x, s.SurfacePoint.y));
                // Compares the top of each piece's bounds, while the radius above uses the surface
                // point. With no pieces the height keeps its very low starting value, so a reader
                // must not take it for a real height.
                index.LargestAtomHeight = std::max(index.LargestAtomHeight, s.BoundsMax.z);
            }
    // The tree gets its own copy of the list and reorders that, so All and PerLayer keep their
    // layer order.
    index.Tree = Path4d::SegmentBvh(index.All);
    return index;
}

RoughingPlannerParameters RoughingToolParameters(const RoughingPlannerParameters& planner)
{
    // Tip and shank both become the roughing radius, which makes the tool one plain cylinder to
    // code that reads these two fields. The caller's settings stay untouched, because the
    // finishing still needs its own radii.
    RoughingPlannerParameters roughing = planner;
    roughing.ToolTipRadius = planner.RoughingToolRadius;
    roughing.ToolShankRadius = planner.RoughingToolRadius;
    return roughing;
}

std::vector<std::vector<ToolPose>>
PlanRotaryRoughing(const RoughingPlanningResult& result, const RoughingPlannerParameters& roughing,
                   const std::vector<std::vector<ToolPose>>& circuits,
                   const PlanSegmentIndex& index)
{
    FourAxis::Report(
        FourAxis::ReportStream::Output,
        fmt::format("Generating closed offset roughing loops with {} OpenMP workers...\n",
                    result.OpenMpWorkers));
    const Path4d::SliceLoopParameters loop(roughing);
    // Sized before the parallel loop so that each worker writes only its own slot. Growing the
    // vector inside the loop would be a data race. Circuits must hold an entry for every layer, as
    // both are read with the same index.
    std::vector<std::vector<ToolPose>> components(result.Layers.size());
    FourAxis::ParallelForLowestError(std::int64_t(result.Layers.size()), 1, [&](std::int64_t k) {
        const std::size_t i = std::size_t(k);
        // A tour's circuit runs through the sweeps in its own order; the
        // loops are offsets of the outline, so they take its poses in
        // contour order. The sequential connection follows the contour.
        const bool tour =
            roughing.ConnectionStrategy == LayerConnectionStrategy::Figure9EndpointTsp;
        const std::vector<ToolPose> ordered =
            tour ? CutPosesInContourOrder(result.Layers[i], circuits[i]) : std::vector<ToolPose>{};
        // Both branches of the choice are const vectors, so the sequential case passes the circuit
        // by reference without copying it.
        components[i] = Path4d::FindClosedOrientations(
            result.Layers[i], tour ? ordered : circuits[i], index.All, loop, &index.Tree,
            index.LargestAtomRadius, index.LargestAtomHeight, result.CylinderStockCutterRadius,
            Path4d::SliceLoopMode::Roughing, Path4d::PlannerVariant::Roughing);
    });
    return components;
}

std::vector<std::vector<ToolPose>>
PlanAxialRoughing(RoughingPlanningResult& result, const RoughingPlannerParameters& planner,
                  const RoughingPlannerParameters& roughing,
                  const std::vector<glm::vec3>& planningVertices,
                  const std::vector<ToolCollision::MeshSlicerTriangle>& planningTriangles)
{
    using FourAxis::Report;
    using FourAxis::ReportStream;
    Report(ReportStream::Output,
           fmt::format("Building radial roughing safety envelope at {:g} mm path spacing...\n",
                       planner.LayerHeight));
    // The slice spacing comes from the planner's settings, whereas the coverage below gets the
    // roughing copy with the larger or smaller tool.
    const float spacing = CollisionSliceSpacing(planner);
    const Path4d::SlicedLayers collision =
        SlicePlanningTriangles(planningTriangles, spacing, 0.001f, planner.GeometryTolerance);
    Report(ReportStream::Output, fmt::format("  collision slice spacing: {:g} mm ({} slices)\n",
                                             spacing, collision.size()));
    Report(ReportStream::Output, "Generating radial Z x A coverage roughing paths...\n");

    RadialCoverageResult coverage = PlanRadialCoverageOnSlices(
        result.Layers, collision, planningVertices, roughing, result.CylinderStockRadius);
    result.RoughingRadialLayerCount = coverage.RadialLayerCount;
    result.RoughingAngleSampleCount = coverage.OuterAngleSamples;
    result.RoughingMinimumAngleSampleCount = coverage.InnerAngleSamples;
    result.RoughingAngularMillingSpacing = coverage.MillingSpacing;
    result.RoughingCoveredCellCount = coverage.CoveredCells;
    result.RoughingObstacleCellCount = coverage.ObstacleCells;
    result.RoughingUnreachableCellCount = coverage.UnreachableCells;
    result.RoughingSurfaceSeconds = coverage.SurfaceSeconds;
    result.RoughingGridSeconds = coverage.GridSeconds;
    result.RoughingPathSearchSeconds = coverage.PathSearchSeconds;
    // Retracts lie between components, so 4 components give 3. The empty case is caught first
    // because 0 - 1 would wrap around to a huge unsigned count.
    result.RoughingRetractComponentCount =
        coverage.Components.empty() ? 0 : coverage.Components.size() - 1;

    std::size_t poses = 0;
    for (const auto& component : coverage.Components)
        poses += component.size();
    Report(ReportStream::Output,
           fmt::format("Generated {} radial coverage components across {} radius layers; covered "
                       "{} cells, unreachable {}, cutting poses {}.\n"
                       "  A samples outer/inner: {}/{}, target milling spacing: {:g} mm\n"
                       "  Surface field: {:g} s, grids: {:g} s, path search: {:g} s\n"
                       "  Sweep regions: {}, neighbour G1 connections: {}\n",
                       coverage.Components.size(), result.RoughingRadialLayerCount,
                       result.RoughingCoveredCellCount, result.RoughingUnreachableCellCount, poses,
                       result.RoughingAngleSampleCount, result.RoughingMinimumAngleSampleCount,
                       result.RoughingAngularMillingSpacing, result.RoughingSurfaceSeconds,
                       result.RoughingGridSeconds, result.RoughingPathSearchSeconds,
                       coverage.SweepRegions, coverage.NeighbourConnections));
    // The components are a member of a local, which the language does not move implicitly, so the
    // move is spelled out to avoid copying every pose. It has to stay last, since the counts and
    // the report above still read them.
    return std::move(coverage.Components);
}

} // namespace CoarsePath4d

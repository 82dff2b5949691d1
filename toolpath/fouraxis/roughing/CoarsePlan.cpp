// The roughing plan driver: frame, slicing, the per-layer finishing work,
// one roughing strategy, and the join of everything into one pose list.

#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/roughing/FinishingCircuitJoin.h"
#include "toolpath/fouraxis/roughing/FinishingCircuits.h"
#include "toolpath/fouraxis/roughing/PlanningSliceLayers.h"
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"
#include "toolpath/fouraxis/roughing/RoughingPlanFrame.h"
#include "toolpath/fouraxis/roughing/RoughingPlanStages.h"

#include <fmt/format.h>
#include <omp.h>

#include <stdexcept>

namespace CoarsePath4d {

namespace {

using FourAxis::Report;
using FourAxis::ReportStream;

// Later stages can count on at least one layer, since an empty slicing result throws here. Both
// branches slice the planning-frame triangles, so the mesh must already have been moved into that
// frame. Only a full plan passes the settings on to offset the layers; a roughing-only plan keeps
// the slices unoffset.
void sliceIntoLayers(RoughingPlanningResult& result, const PlanningMesh& planning,
                     const RoughingPlannerParameters& p, bool roughingOnly)
{
    Report(ReportStream::Output, "Slicing mesh...\n");
    if (roughingOnly) {
        result.Layers = UnoffsetLayersFromSlices(
            SlicePlanningTriangles(planning.Triangles, p.LayerHeight, 0.001f, p.GeometryTolerance));
    } else {
        result.Layers = OffsetLayersFromSlices(
            SlicePlanningTriangles(planning.Triangles, p.LayerHeight, 0.0001f, p.GeometryTolerance),
            p);
    }
    if (result.Layers.empty())
        throw std::runtime_error("Mesh slicing produced no valid contours");
}

// Consumes the components in the order given, moving each into the shared assembly state. That
// state carries the position from one component to the next. layerPosition is read before the loop
// and written back after it, because the finishing join takes its first transfer's obstacles from
// that layer.
void assembleRoughing(RoughingPlanningResult& result, const RoughingPlannerParameters& p,
                      const RoughingPlannerParameters& roughing, const PlanSegmentIndex& index,
                      std::vector<std::vector<ToolPose>> components, std::size_t& layerPosition)
{
    const auto start = FourAxisContours::SteadyClock::now();
    // This is only a capacity estimate: the poses already present, every component pose and 32
    // spare places per layer. With no poses yet, 10 layers and components of 400 and 600 poses, it
    // reserves 1320. Exceeding it costs a reallocation, not correctness.
    std::size_t poses = result.Poses.size() + 32 * result.Layers.size();
    for (const auto& component : components)
        poses += component.size();
    result.Poses.reserve(poses);

    RoughingAssembly assembly;
    assembly.Result = &result;
    // Two settings records travel together: the caller's own, and the one derived for the roughing
    // tool, which is used for transfers. Swapping them would plan with the wrong tool's values.
    assembly.Planner = &p;
    assembly.Transfers = &roughing;
    assembly.StockRadius = result.CylinderStockRadius;
    assembly.LayerPosition = layerPosition;
    assembly.LayerSegments = index.PerLayer;
    assembly.AllSegments = &index.All;
    assembly.Tree = &index.Tree;
    assembly.LargestAtomRadius = index.LargestAtomRadius;
    assembly.LocalRetractObstacles = p.MiddleToolInnermostContour;
    for (auto& component : components)
        ConnectRoughingComponent(assembly, std::move(component));
    layerPosition = std::size_t(assembly.LayerPosition);
    result.RoughingAssemblySeconds = FourAxisContours::SecondsSince(start);
}

} // namespace

// The finishing circuits are planned before roughing because the rotary strategy reads them, yet
// they are appended after it, so the pose list still starts with roughing. All work goes into a
// local result, so an exception from any stage leaves the caller with nothing half built.
RoughingPlanningResult Planner::Plan(const FourAxisContours::TriangleMesh& mesh,
                                     bool roughingOnly) const
{
    const auto start = FourAxisContours::SteadyClock::now();
    const RoughingPlannerParameters& p = parameters_;
    RoughingPlanningResult result;
    result.OpenMpWorkers = omp_get_max_threads();

    const glm::vec3 direction = ChooseSliceDirection(p, mesh);
    result.SelectedRotationAxis = direction;
    const PlanningMesh planning = MoveIntoPlanningFrame(mesh, direction);
    result.Frame = planning.Frame;
    // A positive configured radius wins. Otherwise the radius is derived from the vertices in the
    // planning frame, which is why this follows the move into that frame.
    result.CylinderStockRadius = p.CylinderStockRadius > 0.0f
                                     ? p.CylinderStockRadius
                                     : DerivedStockRadius(planning.Vertices);
    // For a stock radius of 20 and a roughing tool radius of 3 this gives 23.002.
    result.CylinderStockCutterRadius = p.RoughingToolRadius + result.CylinderStockRadius + 0.002f;

    sliceIntoLayers(result, planning, p, roughingOnly);

    // One slot per layer, indexed like result.Layers. In a roughing-only plan the slots stay
    // empty, and the finishing join skips empty circuits.
    std::vector<std::vector<ToolPose>> circuits(result.Layers.size());
    result.LayerStatistics.assign(result.Layers.size(), FourAxisContours::LayerStatistics{});
    Report(ReportStream::Output, fmt::format("Processing {} layers with {} OpenMP workers...\n",
                                             result.Layers.size(), result.OpenMpWorkers));
    const auto finishingStart = FourAxisContours::SteadyClock::now();
    if (!roughingOnly)
        PlanFinishingLayers(result, p, circuits);
    result.FinishingProcessingSeconds = FourAxisContours::SecondsSince(finishingStart);

    // Every later query points into result.Layers, which no longer moves.
    const PlanSegmentIndex index = IndexLayerSegments(result.Layers);
    // Without roughing poses this start value is not used for a transfer: the join overwrites it
    // when it places the first non-empty circuit.
    std::size_t layerPosition = 0;
    if (p.RoughingEnabled) {
        const RoughingPlannerParameters roughing = RoughingToolParameters(p);
        const auto roughingStart = FourAxisContours::SteadyClock::now();
        std::vector<std::vector<ToolPose>> components =
            p.RoughingStrategy != RoughingStrategyKind::Axial
                ? PlanRotaryRoughing(result, roughing, circuits, index)
                : PlanAxialRoughing(result, p, roughing, planning.Vertices, planning.Triangles);
        result.RoughingGenerationSeconds = FourAxisContours::SecondsSince(roughingStart);
        assembleRoughing(result, p, roughing, index, std::move(components), layerPosition);
    }

    // The join only borrows the index, which therefore has to outlive the call below.
    CircuitJoinInputs join;
    join.AllSegments = &index.All;
    join.Tree = &index.Tree;
    join.LargestAtomRadius = index.LargestAtomRadius;
    AppendFinishingCircuits(result, p, circuits, join, layerPosition);

    // Counted once both stages have appended. Any kind other than Roughing counts as finishing, so
    // the two counts add up to the number of poses.
    for (const ToolPose& pose : result.Poses) {
        if (pose.Kind == ToolpathKind::Roughing)
            ++result.RoughingPoseCount;
        else
            ++result.FinishingPoseCount;
    }
    result.PlanningSeconds = FourAxisContours::SecondsSince(start);
    return result;
}

} // namespace CoarsePath4d

// The Path4d research plan's driver: frame, stock, slicing, the per-layer
// finishing loops, one roughing strategy, and the assembly of everything
// into one pose list. The stages are the roughing planner's, run with the
// research plan's own settings; the axial strategy is the research plan's
// radial Z x A coverage.

#include "toolpath/fouraxis/research/Path4dResearchPlan.h"

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/research/Path4dPlanSettings.h"
#include "toolpath/fouraxis/research/Path4dSliceAtoms.h"
#include "toolpath/fouraxis/research/ResearchZxACoverage.h"
#include "toolpath/fouraxis/roughing/FinishingCircuitJoin.h"
#include "toolpath/fouraxis/roughing/FinishingCircuits.h"
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"
#include "toolpath/fouraxis/roughing/RoughingPlanFrame.h"
#include "toolpath/fouraxis/roughing/RoughingPlanStages.h"

#include <fmt/format.h>
#include <omp.h>

#include <stdexcept>

namespace FourAxisResearch {

namespace {

using FourAxis::Report;
using FourAxis::ReportStream;

// Makes sure there is an envelope of raw layers, then plans the coverage over it. Two settings are
// needed: p gives the layer height and tolerance for slicing, roughing goes to the coverage
// itself.
std::vector<std::vector<Path4d::ToolPose>> researchAxialRoughing(
    Path4d::RoughingPlanningResult& result, const CoarsePath4d::RoughingPlannerParameters& p,
    const CoarsePath4d::RoughingPlannerParameters& roughing,
    const std::vector<ToolCollision::MeshSlicerTriangle>& triangles, bool rawSlices)
{
    Report(ReportStream::Output,
           fmt::format("Building radial roughing safety envelope at {} mm...\n", p.LayerHeight));
    // Raw layers are the envelope already.
    std::vector<Path4d::RoughingLayer> sliced;
    // Without raw slices result.Layers holds tool-offset atoms, so the mesh is sliced again here,
    // with the same call and values Plan uses for raw layers. Both ways thus lead to the same kind
    // of envelope.
    if (!rawSlices)
        sliced = SliceRawAtoms(triangles, p.LayerHeight, p.GeometryTolerance);
    Report(ReportStream::Output, "Generating radial Z x A coverage roughing paths...\n");
    // Both choices are existing vectors, so no layers are copied. In the raw case the envelope is
    // part of the result passed beside it, so the coverage must leave result.Layers as it is.
    return PlanZxACoverage(result, roughing, rawSlices ? result.Layers : sliced);
}

// Connects the roughing components one after another into the result. The components are taken by
// value because each is moved out in the loop. The Path4d settings serve only for the
// local-obstacle switch; everything else comes from p and roughing.
void assembleResearchRoughing(Path4d::RoughingPlanningResult& result,
                              const Path4d::RestPlannerParameters& planner,
                              const CoarsePath4d::RoughingPlannerParameters& p,
                              const CoarsePath4d::RoughingPlannerParameters& roughing,
                              const CoarsePath4d::PlanSegmentIndex& index,
                              std::vector<std::vector<Path4d::ToolPose>> components,
                              std::size_t& layerPosition)
{
    const auto start = FourAxisContours::SteadyClock::now();
    CoarsePath4d::RoughingAssembly assembly;
    // The assembly holds plain pointers to the result, both settings and the index. They belong to
    // the caller and outlive the loop below.
    assembly.Result = &result;
    assembly.Planner = &p;
    assembly.Transfers = &roughing;
    assembly.StockRadius = result.CylinderStockRadius;
    // The position goes in here and comes back after the loop, so that the finishing circuits
    // carry on from where roughing stopped.
    assembly.LayerPosition = layerPosition;
    assembly.LayerSegments = index.PerLayer;
    assembly.AllSegments = &index.All;
    assembly.Tree = &index.Tree;
    assembly.LargestAtomRadius = index.LargestAtomRadius;
    assembly.LocalRetractObstacles = planner.RoughingTransferLocalObstacles;
    assembly.SafeCircleOnStock = true;
    assembly.ApproachAsTransfer = true;
    // One assembly serves all components, so the position it carries passes from each to the next.
    // Their order here is the order in which they are connected.
    for (auto& component : components)
        CoarsePath4d::ConnectRoughingComponent(assembly, std::move(component));
    layerPosition = std::size_t(assembly.LayerPosition);
    result.RoughingAssemblySeconds = FourAxisContours::SecondsSince(start);
}

} // namespace

// Runs the stages in a fixed order over one result, each using what earlier ones stored: the frame
// gives the triangles and stock radius, the layers give loops and index, and these feed roughing
// and the joining. Moving a stage forward would let it read fields that are not filled yet.
Path4d::RoughingPlanningResult Plan(const Path4d::Planner& planner,
                                    const FourAxisContours::TriangleMesh& mesh, bool rawSlices)
{
    const auto start = FourAxisContours::SteadyClock::now();
    const CoarsePath4d::RoughingPlannerParameters p = CoarsePlanSettings(planner.Parameters());
    Path4d::RoughingPlanningResult result;
    // The upper limit OpenMP would use for a parallel region, not a count of threads that did
    // work.
    result.OpenMpWorkers = omp_get_max_threads();

    const glm::vec3 direction = CoarsePath4d::ChooseSliceDirection(p, mesh);
    result.SelectedRotationAxis = direction;
    // From here on all geometry is in the planning frame. The frame is stored with the result, and
    // the summary prints its translation.
    const CoarsePath4d::PlanningMesh planning = CoarsePath4d::MoveIntoPlanningFrame(
        mesh, direction, FourAxisContours::HalfTurnHelper::YThenX);
    result.Frame = planning.Frame;
    // A positive setting wins; zero or less means the radius is derived from the moved vertices,
    // so this has to follow the change of frame.
    result.CylinderStockRadius = p.CylinderStockRadius > 0.0f
                                     ? p.CylinderStockRadius
                                     : CoarsePath4d::DerivedStockRadius(planning.Vertices);
    // With a stock radius of 20 and a tool radius of 3 this gives 23.002: a cutter centred that
    // far from the axis clears the stock surface by 0.002.
    result.CylinderStockCutterRadius = p.RoughingToolRadius + result.CylinderStockRadius + 0.002f;

    Report(ReportStream::Output, "Slicing mesh...\n");
    result.Layers = rawSlices
                        ? SliceRawAtoms(planning.Triangles, p.LayerHeight, p.GeometryTolerance)
                        : SliceToolOffsetAtoms(planning.Triangles, p);
    // Stops before the per-layer arrays and the index are built on an empty list.
    if (result.Layers.empty())
        throw std::runtime_error("Mesh slicing produced no valid contours");

    // Loops and statistics get one slot per layer beforehand, so a layer's index finds its entry
    // in both. With raw slices the finishing stage is skipped and the loops stay empty.
    std::vector<std::vector<Path4d::ToolPose>> loops(result.Layers.size());
    result.LayerStatistics.assign(result.Layers.size(), FourAxisContours::LayerStatistics{});
    Report(ReportStream::Output, fmt::format("Processing {} layers with {} OpenMP workers...\n",
                                             result.Layers.size(), result.OpenMpWorkers));
    const auto finishingStart = FourAxisContours::SteadyClock::now();
    if (!rawSlices)
        CoarsePath4d::PlanFinishingLayers(result, p, loops,
                                          CoarsePath4d::ClosedEndRule::KeepLastAngles);
    result.FinishingProcessingSeconds = FourAxisContours::SecondsSince(finishingStart);

    // Every later query points into result.Layers, which no longer moves.
    const CoarsePath4d::PlanSegmentIndex index = CoarsePath4d::IndexLayerSegments(result.Layers);
    // Stays 0 when roughing is off, and the finishing circuits then start at the first position.
    std::size_t layerPosition = 0;
    if (p.RoughingEnabled) {
        const CoarsePath4d::RoughingPlannerParameters roughing =
            CoarsePath4d::RoughingToolParameters(p);
        const auto roughingStart = FourAxisContours::SteadyClock::now();
        // The rotary strategy builds on the finishing loops and the segment index, the axial one
        // on the planning triangles or raw layers. Both return components that are not yet
        // connected.
        std::vector<std::vector<Path4d::ToolPose>> components =
            p.RoughingStrategy != Path4d::RoughingStrategyKind::Axial
                ? CoarsePath4d::PlanRotaryRoughing(result, roughing, loops, index)
                : researchAxialRoughing(result, p, roughing, planning.Triangles, rawSlices);
        result.RoughingGenerationSeconds = FourAxisContours::SecondsSince(roughingStart);
        assembleResearchRoughing(result, planner.Parameters(), p, roughing, index,
                                 std::move(components), layerPosition);
    }

    // Finishing is joined after roughing, so its poses follow in the list and its layer position
    // continues. The pointers lead into the local index, which lives until the return.
    CoarsePath4d::CircuitJoinInputs join;
    join.AllSegments = &index.All;
    join.Tree = &index.Tree;
    join.LargestAtomRadius = index.LargestAtomRadius;
    CoarsePath4d::AppendFinishingCircuits(result, p, loops, join, layerPosition);

    // Counted over the finished list, so poses added while connecting are included. Anything that
    // is not Roughing counts as finishing.
    for (const Path4d::ToolPose& pose : result.Poses) {
        if (pose.Kind != Path4d::ToolpathKind::Roughing)
            ++result.FinishingPoseCount;
        else
            ++result.RoughingPoseCount;
    }
    // Spans the whole call, so the stage times measured above are contained in it.
    result.PlanningSeconds = FourAxisContours::SecondsSince(start);
    return result;
}

} // namespace FourAxisResearch

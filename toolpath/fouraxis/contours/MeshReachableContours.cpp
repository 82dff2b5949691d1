// The mesh-driven reachable contours of both stages: the slice direction
// chosen or taken, the mesh moved into the planning frame, sliced into
// layers of atoms, then the per-layer loop of the map-driven operation.

#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayersFromMesh.h"
#include "toolpath/fouraxis/contours/MeshPlanningFrame.h"
#include "toolpath/fouraxis/contours/ReachableLayerPhase.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace FourAxisContours::detail {
namespace {

// Works for both stages because it reads the timing fields by name from whichever record it is
// given. Seconds are printed to three decimals. A slowest layer of -1 with 0.000 s means that no
// layer recorded a time above zero.
template <typename Result>
std::string meshReachableReport(const Result& r, std::int32_t slowestLayer, double slowestSeconds)
{
    return fmt::format("Reachable contours complete: {} layers in {:.3f} s\n"
                       "  preparation (transform + slice): {:.3f} s\n"
                       "    contour extraction: {:.3f} s\n"
                       "    contour compensation + sampling: {:.3f} s\n"
                       "    atom construction + nearest contour mapping: {:.3f} s\n"
                       "    layer/MDS construction: {:.3f} s\n"
                       "  accessibility CPU sum: {:.3f} s\n"
                       "  decomposition CPU sum: {:.3f} s\n"
                       "  slowest layer: {} ({:.3f} s)\n",
                       r.layers.size(), r.total_seconds, r.preparation_seconds,
                       r.extraction_seconds, r.compensation_seconds, r.atom_mapping_seconds,
                       r.build_seconds, r.accessibility_cpu_seconds, r.decomposition_cpu_seconds,
                       slowestLayer, slowestSeconds);
}

// Result has to be named by the caller, since it appears in no argument; the planner type is
// deduced. The one result record is filled step by step: frame first, then layers and timings,
// then the layer phase, so the steps cannot be reordered.
template <typename Result, typename StagePlanner>
Result meshReachableContours(const StagePlanner& planner, const TriangleMesh& mesh)
{
    // Two clocks start together: this one runs to the end for the total, while the next stops once
    // the layers are built.
    const SteadyClock::time_point entry = SteadyClock::now();
    const SteadyClock::time_point preparation = SteadyClock::now();
    Result result;
    // Writes the axis, rotation and translation into the result as well as returning the moved
    // mesh, so the layers cut below are in planning-frame coordinates, not model coordinates.
    const TriangleMesh moved = PlaceMeshInPlanningFrame(result, planner, mesh);
    FourAxis::Report(FourAxis::ReportStream::Output, "Computing per-layer reachable contours...\n");

    LayerBuildTimings timings;
    result.layers = BuildLayersFromMesh(moved, planner, &timings);
    // Ends the operation before the layer phase, so a caller gets an exception rather than a
    // result with no layers.
    if (result.layers.empty())
        throw std::runtime_error("Mesh slicing produced no valid contours");
    result.preparation_seconds = SecondsSince(preparation);
    result.extraction_seconds = timings.extraction_seconds;
    result.compensation_seconds = timings.compensation_seconds;
    result.atom_mapping_seconds = timings.atom_mapping_seconds;
    result.build_seconds = timings.build_seconds;

    // Receives the result with its layers in place; the search for the slowest layer reads
    // layer_stats and so has to follow this call.
    ReachableLayerPhase(result, planner, "layers", "Layer");
    std::int32_t slowestLayer = -1;
    double slowestSeconds = 0.0;
    // The strict comparison keeps the first of equal times: 0.2, 0.5, 0.5 selects the second
    // entry.
    for (const auto& stats : result.layer_stats)
        if (stats.layer_seconds > slowestSeconds) {
            slowestSeconds = stats.layer_seconds;
            slowestLayer = stats.layer;
        }
    // Taken before the report is built, because the report prints it.
    result.total_seconds = SecondsSince(entry);
    FourAxis::Report(FourAxis::ReportStream::Output,
                     meshReachableReport(result, slowestLayer, slowestSeconds));
    return result;
}

} // namespace
} // namespace FourAxisContours::detail

namespace FourAxisContours {

PlanningResult MiddlePlanner::ComputeReachableContours(const TriangleMesh& mesh) const
{
    return detail::meshReachableContours<PlanningResult>(*this, mesh);
}

PlanningResult
FinishPlanner::ComputeReachableContours(const FourAxisContours::TriangleMesh& mesh) const
{
    return FourAxisContours::detail::meshReachableContours<PlanningResult>(*this, mesh);
}

} // namespace FourAxisContours

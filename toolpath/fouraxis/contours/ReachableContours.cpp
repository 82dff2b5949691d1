/*
 * Turns a map of safe outer contours into a planning result with reachable segments for every
 * layer kept, once for each of two planner classes. Both methods run the same stages in order:
 * choose a planning frame, transform each layer's contours into it and build atoms, drop layers
 * that come out empty, then let ReachableLayerPhase add segments and statistics. The middle
 * planner builds its layers in parallel; the finish planner builds them one after another and can
 * work in a frame the caller supplies. An empty map, or one that leaves no layer, ends in a
 * std::runtime_error.
 */
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/ContourStageSteps.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/PlanningFrameSetup.h"
#include "toolpath/fouraxis/contours/ReachableLayerPhase.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <fmt/format.h>
#include <omp.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace FourAxisContours::detail {

namespace {

// Fills the fields both planners set alike. The frame goes back through a reference because the
// middle planner still needs its rotation and translation to transform the contours.
template <typename Result>
Result startReachableResult(const LayerContourMap& safeContours, const glm::vec3& sliceNormal,
                            MapPlanningFrame& frame)
{
    if (safeContours.empty())
        throw std::runtime_error("Safe outer contours are empty");
    frame =
        ComputeMapPlanningFrame(safeContours, sliceNormal, "Safe outer contours contain no points");
    Result result;
    // The upper limit of threads for a coming parallel region, not a count of threads that ran.
    result.openmp_workers = omp_get_max_threads();
    result.selected_rotation_axis = frame.axis;
    result.rotation = frame.rotation;
    result.planning_translation = frame.translation;
    return result;
}

} // namespace

} // namespace FourAxisContours::detail

namespace FourAxisContours {

PlanningResult MiddlePlanner::ComputeReachableContours(const LayerContourMap& safeContours,
                                                       glm::vec3 sliceNormal) const
{
    const SteadyClock::time_point entry = SteadyClock::now();
    const SteadyClock::time_point preparation = SteadyClock::now();
    detail::MapPlanningFrame frame;
    PlanningResult result =
        detail::startReachableResult<PlanningResult>(safeContours, sliceNormal, frame);

    const SteadyClock::time_point build = SteadyClock::now();
    // Iterators give the parallel loop access by position; they stay valid because the map is not
    // changed here.
    std::vector<LayerContourMap::const_iterator> entries;
    for (auto it = safeContours.begin(); it != safeContours.end(); ++it)
        entries.push_back(it);
    // One slot and one pair of timers per layer: iteration k writes only at its own index, so the
    // workers need no lock.
    std::vector<LayerAtoms> slots(entries.size());
    std::vector<double> sampling(entries.size(), 0.0), mapping(entries.size(), 0.0);
    FourAxis::ParallelForLowestError(std::int64_t(entries.size()), 1, [&](std::int64_t k) {
        const auto i = std::size_t(k);
        BuildLayerAtoms(
            slots[i], entries[i]->first,
            detail::TransformedContours(entries[i]->second, frame.rotation, frame.translation),
            *this, &sampling[i], &mapping[i]);
    });
    // Collecting after the loop, in map order, keeps the layer order independent of thread timing.
    // Empty layers close up: if the second of three entries has no contours, the first and third
    // land at positions 0 and 1, so a position in result.layers is not a map key.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!slots[i].contours.empty())
            result.layers.push_back(std::move(slots[i]));
        // Times of dropped layers count too, and as sums over all workers they can exceed the
        // elapsed build_seconds.
        result.compensation_seconds += sampling[i];
        result.atom_mapping_seconds += mapping[i];
    }
    result.build_seconds = SecondsSince(build);
    result.preparation_seconds = SecondsSince(preparation);
    if (result.layers.empty())
        throw std::runtime_error("Safe outer contours produced no valid MDS layers");

    // Must follow the last change to result.layers, since the phase sizes its segment and
    // statistics arrays from it.
    detail::ReachableLayerPhase(result, *this, "safe-contour layers", "Safe layer");
    result.total_seconds = SecondsSince(entry);
    FourAxis::Report(
        FourAxis::ReportStream::Output,
        fmt::format("Safe-contour MDS complete: {} layers in {:.3f} s (build {:.3f} s, "
                    "accessibility CPU {:.3f} s, decomposition CPU {:.3f} s)\n",
                    result.layers.size(), result.total_seconds, result.build_seconds,
                    result.accessibility_cpu_seconds, result.decomposition_cpu_seconds));
    return result;
}

PlanningResult FinishPlanner::ComputeReachableContours(const LayerContourMap& safeContours,
                                                       glm::vec3 sliceNormal,
                                                       const PlanningFrame* frame) const
{
    using FourAxisContours::SecondsSince;
    using FourAxisContours::SteadyClock;
    const SteadyClock::time_point entry = SteadyClock::now();
    const SteadyClock::time_point preparation = SteadyClock::now();
    FourAxisContours::detail::MapPlanningFrame computed;
    PlanningResult result = FourAxisContours::detail::startReachableResult<PlanningResult>(
        safeContours, sliceNormal, computed);
    // A supplied frame replaces rotation and translation only; selected_rotation_axis stays the
    // one computed from the contours. The replacement has to come before the build loop, which
    // transforms with the result's own values.
    if (frame) {
        result.rotation = frame->rotation;
        result.planning_translation = frame->translation;
    }

    const SteadyClock::time_point build = SteadyClock::now();
    // Serial on purpose of the counters: each call gets the addresses of the same two totals in
    // the result, so running layers in parallel would need separate timers as in the middle
    // planner.
    for (const auto& [index, contours] : safeContours) {
        FourAxisContours::LayerAtoms layer;
        BuildLayerAtoms(layer, index,
                        FourAxisContours::detail::TransformedContours(contours, result.rotation,
                                                                      result.planning_translation),
                        *this, &result.compensation_seconds, &result.atom_mapping_seconds);
        if (!layer.contours.empty())
            result.layers.push_back(std::move(layer));
    }
    result.build_seconds = SecondsSince(build);
    result.preparation_seconds = SecondsSince(preparation);
    if (result.layers.empty())
        throw std::runtime_error("Safe outer contours produced no valid MDS layers");

    FourAxisContours::detail::ReachableLayerPhase(result, *this, "safe-contour layers",
                                                  "Safe layer");
    result.total_seconds = SecondsSince(entry);
    FourAxis::Report(FourAxis::ReportStream::Output,
                     fmt::format("Safe-contour MDS complete: {} layers in {:.3f} s\n",
                                 result.layers.size(), result.total_seconds));
    return result;
}

} // namespace FourAxisContours

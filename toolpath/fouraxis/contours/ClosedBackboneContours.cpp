/*
 * Plans the layers in two parallel passes with a serial gathering step between them. The first
 * pass brings closed and safe contours into the planning frame and turns them into atoms and
 * collision edges, each layer writing to its own slot. The gathering step keeps the layers that
 * have both and lines them up by index. The second pass computes reachability and then cuts the
 * layer into segments, in that order, because the segments depend on the arcs that reachability
 * writes. Empty input, or no layer left after gathering, throws.
 */
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/BackboneDirections.h"
#include "toolpath/fouraxis/contours/BackboneReachability.h"
#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/PlanningFrameSetup.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace FourAxisContours {

PlanningResult MiddlePlanner::ComputeClosedBackboneContours(const LayerContourMap& closedContours,
                                                            const LayerContourMap& safeContours,
                                                            glm::vec3 sliceNormal) const
{
    const SteadyClock::time_point entry = SteadyClock::now();
    if (closedContours.empty() || safeContours.empty())
        throw std::runtime_error("Closed backbone contours are empty");
    // The frame comes from the closed contours alone. The safe contours must get the same rotation
    // and translation, or the atoms would be tested against displaced edges.
    const detail::MapPlanningFrame frame = detail::ComputeMapPlanningFrame(
        closedContours, sliceNormal, "Closed backbone contours contain no points");
    PlanningResult result;
    result.openmp_workers = omp_get_max_threads();
    result.selected_rotation_axis = frame.axis;
    result.rotation = frame.rotation;
    result.planning_translation = frame.translation;

    const SteadyClock::time_point build = SteadyClock::now();
    // The parallel loop needs entries by index, which map iterators do not offer. The list keeps
    // the map's order, and so do the layers in the result.
    std::vector<LayerContourMap::const_iterator> entries;
    for (auto it = closedContours.begin(); it != closedContours.end(); ++it)
        entries.push_back(it);
    // One slot per entry, sized up front, lets the threads write without a lock and keeps the
    // outcome independent of which thread finishes first.
    std::vector<LayerAtoms> atomSlots(entries.size()), collisionSlots(entries.size());
    std::vector<double> sampling(entries.size(), 0.0), mapping(entries.size(), 0.0);
    FourAxis::ParallelForLowestError(std::int64_t(entries.size()), 1, [&](std::int64_t k) {
        const auto i = std::size_t(k);
        const std::int32_t index = entries[i]->first;
        const auto safe = safeContours.find(index);
        // A layer without safe contours leaves its slots empty, and the gathering step then drops
        // it.
        if (safe == safeContours.end() || safe->second.empty())
            return;
        const auto closed =
            detail::TransformedContours(entries[i]->second, frame.rotation, frame.translation);
        BuildLayerAtoms(atomSlots[i], index, closed, *this, &sampling[i], &mapping[i]);
        collisionSlots[i] = BackboneCollisionEdges(
            index, detail::TransformedContours(safe->second, frame.rotation, frame.translation),
            closed);
    });
    // Grows in step with result.layers, so one index means the same layer in both. If the second
    // of three entries is dropped, entries 0 and 2 end up at 0 and 1 in each.
    std::vector<LayerAtoms> collisionLayers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!atomSlots[i].contours.empty() && !collisionSlots[i].contours.empty()) {
            result.layers.push_back(std::move(atomSlots[i]));
            collisionLayers.push_back(std::move(collisionSlots[i]));
        }
        // Times are added for dropped layers too, since the work on them was done. The sampling
        // time is what compensation_seconds holds here.
        result.compensation_seconds += sampling[i];
        result.atom_mapping_seconds += mapping[i];
    }
    result.build_seconds = SecondsSince(build);
    result.preparation_seconds = SecondsSince(entry);
    if (result.layers.empty())
        throw std::runtime_error("Closed contours produced no valid backbone layers");

    const std::size_t n = result.layers.size();
    // Both vectors get their full size before the loop, so no thread causes a reallocation while
    // another writes its element.
    result.layer_segments.resize(n);
    result.layer_stats.resize(n);
    FourAxis::ParallelForLowestError(std::int64_t(n), 1, [&](std::int64_t k) {
        const auto i = std::size_t(k);
        // A reference into the result: the arcs are written in place, and the segments are then
        // built from that same layer.
        LayerAtoms& layer = result.layers[i];
        const SteadyClock::time_point t0 = SteadyClock::now();
        ComputeBackboneReachability(layer, collisionLayers[i], *this);
        const double accessibility = SecondsSince(t0);
        const SteadyClock::time_point t1 = SteadyClock::now();
        std::uint64_t unmachinable = 0;
        result.layer_segments[i] = BuildClosedBackboneSegments(layer, unmachinable);
        LayerStatistics& stats = result.layer_stats[i];
        stats.layer = layer.layer;
        stats.contours = layer.contours.size();
        for (const auto& contour : layer.contours)
            stats.atomic_segments += contour.size();
        stats.unmachinable = unmachinable;
        stats.path_segments = result.layer_segments[i].size();
        // Nothing joins or removes segments after they are built here, so the raw count equals the
        // final one.
        stats.raw_path_segments = stats.path_segments;
        stats.accessibility_seconds = accessibility;
        // Runs from before the segment building, so it also includes the counting of atoms above.
        stats.decomposition_seconds = SecondsSince(t1);
        stats.layer_seconds = SecondsSince(t0);
    });
    // Added up after the parallel loop, which needs no locking. With several threads these sums
    // can exceed the elapsed total.
    for (const LayerStatistics& stats : result.layer_stats) {
        result.accessibility_cpu_seconds += stats.accessibility_seconds;
        result.decomposition_cpu_seconds += stats.decomposition_seconds;
    }
    result.total_seconds = SecondsSince(entry);
    FourAxis::Report(
        FourAxis::ReportStream::Output,
        fmt::format("Closed-backbone MDS complete: {} layers in {:.3f} s (build {:.3f} s, "
                    "accessibility CPU {:.3f} s, decomposition CPU {:.3f} s)\n",
                    n, result.total_seconds, result.build_seconds, result.accessibility_cpu_seconds,
                    result.decomposition_cpu_seconds));
    return result;
}

} // namespace FourAxisContours

#pragma once
// The per-layer loop that the reachable contours of both stages share.

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/ContourStageSteps.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

namespace FourAxisContours::detail {

// The per-layer loop of both stages' reachable contours, from a contour map
// or a mesh: reachability, segments and the short filter per layer, with
// statistics and a progress line at every 50th position and the last
// ("Processing N <layersLabel> ...", "<layerLabel> i/N ...").
template <typename Result, typename StagePlanner>
void ReachableLayerPhase(Result& result, const StagePlanner& planner, const char* layersLabel,
                         const char* layerLabel)
{
    const std::size_t n = result.layers.size();
    result.layer_segments.resize(n);
    result.layer_stats.resize(n);
    FourAxis::Report(FourAxis::ReportStream::Output,
                     fmt::format("Processing {} {} with {} OpenMP workers...\n", n, layersLabel,
                                 result.openmp_workers));
    FourAxis::ParallelForLowestError(std::int64_t(n), 1, [&](std::int64_t k) {
        const auto i = std::size_t(k);
        LayerAtoms& layer = result.layers[i];
        const SteadyClock::time_point t0 = SteadyClock::now();
        StageReachability(layer, planner);
        const double accessibility = SecondsSince(t0);

        const SteadyClock::time_point t1 = SteadyClock::now();
        using Segment = typename decltype(result.layer_segments)::value_type::value_type;
        std::vector<Segment> raw;
        std::uint64_t unmachinable = 0;
        StageSegments(raw, layer, unmachinable);
        BasicMdsFilterResult<Segment> filtered;
        StageFilter(filtered, layer, raw, planner);
        result.layer_segments[i] = filtered.kept;
        const double decomposition = SecondsSince(t1);

        auto& stats = result.layer_stats[i];
        RecordSegmentCounts(stats, layer, unmachinable, raw.size(), filtered);
        stats.accessibility_seconds = accessibility;
        stats.decomposition_seconds = decomposition;
        stats.layer_seconds = SecondsSince(t0);

        const std::size_t position = i + 1;
        if (position % 50 == 0 || position == n)
            FourAxis::Report(FourAxis::ReportStream::Output,
                             fmt::format("{} {}/{} (slice {}) reachable in {:.3f} s\n", layerLabel,
                                         position, n, layer.layer, stats.layer_seconds));
    });
    for (const auto& stats : result.layer_stats) {
        result.accessibility_cpu_seconds += stats.accessibility_seconds;
        result.decomposition_cpu_seconds += stats.decomposition_seconds;
    }
}

} // namespace FourAxisContours::detail

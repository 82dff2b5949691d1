/*
 * Sums up the finishing contraction and writes the figures as text lines to the error report
 * stream. It first adds up the per-layer call records, then the cache entries grouped by delta
 * index, and ranks those groups by the computing time that reuse is estimated to have saved. The
 * output is a totals line, a line for boundary slices if there were such calls, the leading
 * deltas, cumulative top sums and the overall timing.
 */
#include "toolpath/fouraxis/contours/ContractionReport.h"

#include "toolpath/fouraxis/FourAxisReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace FourAxisContours {
namespace {

// Totals over the source layers that share one delta index; also used as a plain accumulator for
// the cumulative lines.
struct DeltaSummary
{
    std::int32_t delta = 0;
    std::uint64_t candidateKeys = 0;
    std::uint64_t acceptedKeys = 0;
    std::uint64_t cacheHits = 0;
    std::uint64_t avoidedCalls = 0;
    std::uint64_t cachePaths = 0;
    std::uint64_t cachePoints = 0;
    double computeSeconds = 0.0;
    double savedSeconds = 0.0;
};

void contractionLine(const std::string& text)
{
    FourAxis::Report(FourAxis::ReportStream::Error, text);
}

} // namespace

void ReportContraction(const ContractionReportInput& input)
{
    double contractionSeconds = 0.0, unionSeconds = 0.0;
    std::uint64_t terminalCalls = 0, terminalPaths = 0, terminalPoints = 0;
    double terminalSeconds = 0.0;
    for (const LayerContractionResult& layer : input.layers) {
        contractionSeconds += layer.contractionSeconds;
        unionSeconds += layer.unionSeconds;
        for (const ContractionCallRecord& call : layer.calls) {
            // Only boundary slices, marked -1, count as terminal; the other calls are covered by
            // the cache figures and the layer totals.
            if (call.deltaIndex != -1)
                continue;
            ++terminalCalls;
            terminalSeconds += call.seconds;
            terminalPaths += call.outputPaths;
            terminalPoints += call.outputPoints;
        }
    }

    std::uint64_t computedKeys = 0, acceptedKeys = 0, recomputations = 0, cacheHits = 0;
    std::map<std::int32_t, DeltaSummary> byDelta;
    for (const auto& [key, entry] : input.cache) {
        // The entry's fields are plain values guarded by its mutex, so they are read under the
        // lock.
        std::lock_guard<std::mutex> lock(entry->mutex);
        computedKeys += entry->computedOnce ? 1 : 0;
        acceptedKeys += entry->accepted ? 1 : 0;
        recomputations += entry->directRecomputations;
        cacheHits += entry->cacheHits;
        // The first key with a given delta index creates a zeroed summary, and later source layers
        // add to it.
        DeltaSummary& summary = byDelta[key.second];
        summary.delta = key.second;
        ++summary.candidateKeys;
        summary.cacheHits += entry->cacheHits;
        summary.computeSeconds += entry->computeSeconds;
        // Only a kept result can spare the second user its work. The saving is estimated as the
        // entry's own computing time, and the avoided calls as one per source path, or 0 without a
        // source.
        if (entry->accepted) {
            ++summary.acceptedKeys;
            summary.avoidedCalls += entry->source != nullptr ? entry->source->size() : 0;
            summary.cachePaths += entry->cachedPaths;
            summary.cachePoints += entry->cachedPoints;
            summary.savedSeconds += entry->computeSeconds;
        }
    }
    std::vector<DeltaSummary> sorted;
    for (const auto& [delta, summary] : byDelta)
        sorted.push_back(summary);
    // The list arrives in ascending delta order from the map, and the stable sort keeps that order
    // among equal savings.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DeltaSummary& a, const DeltaSummary& b) {
                         return a.savedSeconds > b.savedSeconds;
                     });

    const ContractionStats& stats = input.stats;
    const std::uint64_t logical = stats.logicalContractions.load();
    const std::uint64_t actual = stats.inflateCalls.load();
    const std::uint64_t peakBytes = stats.peakLiveBytes.load();
    // The avoided count is held at 0 because the unsigned difference would wrap if actual exceeded
    // logical; 10 logical and 7 actual calls give 3. The computed key count appears under two
    // labels, as a key's first computation happens once and repeats are counted apart.
    contractionLine(fmt::format(
        "Finish profile contraction reuse: enabled={}, logical_calls={}, "
        "actual_InflatePaths_calls={}, avoided_calls={}, candidate_double_use_keys={}, "
        "computed_keys={}, accepted_keys={}, unique_computations={}, direct_recomputations={}, "
        "cache_hits={}, peak_live_points={}, peak_live_bytes={} B ({:.2f} MiB), budget={} B "
        "({:.2f} MiB), budget_bypass_keys={}, budget_bypass_calls={}\n",
        input.reuse ? "true" : "false", logical, actual, logical > actual ? logical - actual : 0,
        input.cache.size(), computedKeys, acceptedKeys, computedKeys, recomputations, cacheHits,
        stats.peakLivePoints.load(), peakBytes, double(peakBytes) / 1048576.0, input.budgetBytes,
        double(input.budgetBytes) / 1048576.0, stats.bypassKeys.load(), stats.bypassCalls.load()));
    if (terminalCalls > 0)
        contractionLine(
            fmt::format("  terminal contractions: calls={}, cpu={:.2f}s, output_paths={}, "
                        "output_points={}\n",
                        terminalCalls, terminalSeconds, terminalPaths, terminalPoints));
    contractionLine("  top contraction deltas by estimated saved CPU:\n");
    // Prints ten deltas at most, and none when the cache has no entries.
    for (std::size_t k = 0; k < std::min<std::size_t>(10, sorted.size()); ++k) {
        const DeltaSummary& s = sorted[k];
        contractionLine(
            fmt::format("    delta={}, candidate_keys={}, accepted_keys={}, cache_hits={}, "
                        "avoided_calls={}, compute_cpu={:.2f}s, estimated_saved={:.2f}s, "
                        "cache_paths={}, cache_points={}\n",
                        s.delta, s.candidateKeys, s.acceptedKeys, s.cacheHits, s.avoidedCalls,
                        s.computeSeconds, s.savedSeconds, s.cachePaths, s.cachePoints));
    }
    // The sums are cumulative, not separate bands: savings of 5, 3 and 1 seconds give 5 for top 1,
    // 8 for top 2 and 9 from top 3 on. Beyond the number of deltas the totals simply repeat.
    for (const std::size_t top : {1, 2, 3, 5, 10}) {
        DeltaSummary sum;
        for (std::size_t k = 0; k < std::min(top, sorted.size()); ++k) {
            sum.savedSeconds += sorted[k].savedSeconds;
            sum.cachePaths += sorted[k].cachePaths;
            sum.cachePoints += sorted[k].cachePoints;
            sum.acceptedKeys += sorted[k].acceptedKeys;
        }
        contractionLine(fmt::format("  cache_top_{}: saved_cpu={:.2f}s, paths={}, points={}, "
                                    "accepted_keys={}\n",
                                    top, sum.savedSeconds, sum.cachePaths, sum.cachePoints,
                                    sum.acceptedKeys));
    }
    // The contraction and union times are summed over layers, so they can exceed the wall time
    // when layers run in parallel. The wall time runs from input.start up to this line.
    contractionLine(
        fmt::format("Finish profile boundary timing: prepare_transform={:.2f}s, "
                    "contraction_cpu={:.2f}s, union_cpu={:.2f}s, wall={:.2f}s, layers={}\n",
                    input.prepareSeconds, contractionSeconds, unionSeconds,
                    FourAxisContours::SecondsSince(input.start), input.layers.size()));
}

} // namespace FourAxisContours

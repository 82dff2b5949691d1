#pragma once
// The shared contractions of the finishing profile contraction: the offset
// of one layer's paths by one distance, computed once for the two layers
// that need it and kept only between their uses, within a byte budget.
//
// Each entry has its own mutex and condition variable; no thread holds two
// entry locks. The first user computes without the lock (the computing flag
// keeps others waiting) and publishes; the counters of the call are atomics.

#include "geometry/clipper2/Clipper2Core.h"

#include <glm/vec3.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace FourAxisContours {

struct ContractionResult
{
    Clipper2Lib::PathsD paths; // the outputs of all source paths, in source order
    std::vector<std::uint64_t> pathCounts;
    std::vector<std::uint64_t> pointCounts;
    std::vector<double> seconds;
    std::uint64_t totalPoints = 0;
    std::uint64_t totalPaths = 0;
    double totalSeconds = 0.0;
};

struct ContractionCacheEntry
{
    const Clipper2Lib::PathsD* source = nullptr;
    std::uint64_t expectedUses = 2;
    std::uint64_t remainingUses = 2;
    std::mutex mutex;
    std::condition_variable changed;
    bool computing = false;
    bool computedOnce = false;
    bool ready = false;
    bool accepted = false;
    std::shared_ptr<const ContractionResult> cached;
    std::uint64_t estimatedBytes = 0;
    std::uint64_t cachedPaths = 0;
    std::uint64_t cachedPoints = 0;
    std::uint64_t cacheHits = 0;
    std::uint64_t directRecomputations = 0;
    double computeSeconds = 0.0;
};

// Ordered by source layer, then by delta index.
using ContractionKey = std::pair<std::int32_t, std::int32_t>;
using ContractionCache = std::map<ContractionKey, std::shared_ptr<ContractionCacheEntry>>;

struct ContractionStats
{
    std::atomic<std::uint64_t> logicalContractions{0};
    std::atomic<std::uint64_t> inflateCalls{0};
    std::atomic<std::uint64_t> bypassKeys{0};
    std::atomic<std::uint64_t> bypassCalls{0};
    std::atomic<std::uint64_t> liveBytes{0};
    std::atomic<std::uint64_t> livePoints{0};
    std::atomic<std::uint64_t> peakLiveBytes{0};
    std::atomic<std::uint64_t> peakLivePoints{0};
};

struct ContractionCallRecord
{
    std::int32_t deltaIndex = 0; // -1 for a boundary slice
    double seconds = 0.0;        // 0 when served from the cache
    std::uint64_t outputPaths = 0;
    std::uint64_t outputPoints = 0;
};

struct LayerContractionResult
{
    std::int32_t layer = 0;
    std::vector<std::vector<glm::vec3>> contours;
    double contractionSeconds = 0.0;
    double unionSeconds = 0.0;
    std::vector<ContractionCallRecord> calls;
};

using ComputeContractionFn =
    std::function<std::shared_ptr<ContractionResult>(const Clipper2Lib::PathsD&, double)>;

// What one layer's worker hands to AcquireContraction.
struct ContractionLayerContext
{
    Clipper2Lib::PathsD& collected;
    ContractionStats& stats;
    bool reuse;
    const ContractionCache& cache;
    LayerContractionResult& result;
    std::uint64_t budgetBytes;
    const ComputeContractionFn& compute;
};

// Offsets each source path on its own by -delta (round joins, precision 6),
// timing each.
std::shared_ptr<ContractionResult> ComputeContraction(const Clipper2Lib::PathsD& source,
                                                      double delta);

// Appends source contracted by delta to the layer's collected paths, through
// the cache where (sourceLayer, deltaIndex) has an entry.
void AcquireContraction(ContractionLayerContext& context, const Clipper2Lib::PathsD& source,
                        std::int32_t sourceLayer, std::int32_t deltaIndex, double delta);

} // namespace FourAxisContours

/*
 * Contracts a layer's paths and shares a result between the uses of the same source layer and
 * delta index. AcquireContraction either computes directly or goes through a cache entry, where
 * the first user computes, a later one copies the kept result, and a result that was not kept is
 * computed again. A result is kept only if its estimated size fits the byte budget, and the last
 * release gives those bytes back. Paths end up in the layer context's collected list, with a call
 * record for each source path that was contracted.
 */
#include "toolpath/fouraxis/contours/ContractionCache.h"

#include "geometry/clipper2/Clipper2Offset.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <stdexcept>

namespace FourAxisContours {
namespace {

// Works from the counts alone: 100 points in 2 paths give 1600 + 112 + 56 = 1768 bytes. The same
// figure is reserved and later given back, so the live count balances.
std::uint64_t estimatedBytes(const ContractionResult& result)
{
    return 16 * result.totalPoints + 56 * result.totalPaths + 56;
}

void raiseToAtLeast(std::atomic<std::uint64_t>& peak, std::uint64_t value)
{
    std::uint64_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends as soon as another thread has stored a
    // value at least as high.
    while (seen < value && !peak.compare_exchange_weak(seen, value)) {
    }
}

// Reserves bytes within the budget; live bytes never pass it.
bool reserveBudget(ContractionStats& stats, std::uint64_t budget, std::uint64_t bytes,
                   std::uint64_t points)
{
    std::uint64_t live = stats.liveBytes.load();
    for (;;) {
        // Testing live > budget first keeps the unsigned subtraction from wrapping, and comparing
        // the remainder avoids overflow in live + bytes. With a budget of 100 and 70 live, a
        // request for 40 is refused because only 30 remain.
        if (live > budget || budget - live < bytes)
            return false;
        // On failure live holds the current value, so the budget is tested afresh before the next
        // try.
        if (stats.liveBytes.compare_exchange_weak(live, live + bytes))
            break;
    }
    const std::uint64_t nowPoints = stats.livePoints.fetch_add(points) + points;
    raiseToAtLeast(stats.peakLivePoints, nowPoints);
    raiseToAtLeast(stats.peakLiveBytes, live + bytes);
    return true;
}

void recordCalls(ContractionLayerContext& context, const ContractionResult& result,
                 std::int32_t deltaIndex, bool fromCache)
{
    // The three vectors run parallel, one element per source path. A cached use records 0 seconds
    // because the time was already charged to the layer that computed it.
    for (std::size_t k = 0; k < result.pathCounts.size(); ++k)
        context.result.calls.push_back({deltaIndex, fromCache ? 0.0 : result.seconds[k],
                                        result.pathCounts[k], result.pointCounts[k]});
}

// A computed result used here: counted, recorded, its paths moved when nobody
// else holds them.
void useComputed(ContractionLayerContext& context, std::shared_ptr<ContractionResult> result,
                 std::size_t sourcePaths, std::int32_t deltaIndex, bool shared)
{
    context.stats.inflateCalls += sourcePaths;
    context.result.contractionSeconds += result->totalSeconds;
    recordCalls(context, *result, deltaIndex, false);
    // A shared result is also held by the cache entry and may be read by another thread, so its
    // paths must be copied, not moved.
    if (shared) {
        context.collected.insert(context.collected.end(), result->paths.begin(),
                                 result->paths.end());
    } else {
        for (Clipper2Lib::PathD& path : result->paths)
            context.collected.push_back(std::move(path));
    }
}

void release(ContractionCacheEntry& entry, ContractionStats& stats)
{
    std::unique_lock<std::mutex> lock(entry.mutex);
    // Each pass through the entry must be paired with exactly one release; one too many would wrap
    // the unsigned count, hence the throw.
    if (entry.remainingUses == 0)
        throw std::runtime_error("profile contraction cache use underflow");
    --entry.remainingUses;
    // Only a kept result holds budget. The amounts are read under the lock, while the atomic
    // totals can be lowered after it is dropped.
    if (entry.remainingUses == 0 && entry.ready) {
        entry.cached.reset();
        entry.ready = false;
        const std::uint64_t points = entry.cachedPoints, bytes = entry.estimatedBytes;
        lock.unlock();
        stats.livePoints -= points;
        stats.liveBytes -= bytes;
    }
}

// Clears the computing flag however the first computation ends, so a waiter
// never waits for ever; after a failure the entry counts as computed without
// a result and the next user computes for itself.
class ComputingGuard
{
public:
    explicit ComputingGuard(ContractionCacheEntry& entry) : m_entry(entry) {}
    ComputingGuard(const ComputingGuard&) = delete;
    ComputingGuard& operator=(const ComputingGuard&) = delete;
    void dismiss() { m_active = false; }
    ~ComputingGuard()
    {
        if (!m_active)
            return;
        {
            std::lock_guard<std::mutex> lock(m_entry.mutex);
            m_entry.computing = false;
            m_entry.computedOnce = true;
        }
        m_entry.changed.notify_all();
    }

private:
    ContractionCacheEntry& m_entry;
    bool m_active = true;
};

void acquireThroughEntry(ContractionLayerContext& context, ContractionCacheEntry& entry,
                         const Clipper2Lib::PathsD& source, std::int32_t deltaIndex, double delta)
{
    std::unique_lock<std::mutex> lock(entry.mutex);
    for (;;) {
        if (entry.ready) {
            ++entry.cacheHits;
            // This pointer of its own keeps the result alive while the paths are copied without
            // the lock.
            const std::shared_ptr<const ContractionResult> result = entry.cached;
            lock.unlock();
            recordCalls(context, *result, deltaIndex, true);
            context.collected.insert(context.collected.end(), result->paths.begin(),
                                     result->paths.end());
            return;
        }
        if (entry.computing) {
            // The wait gives up the mutex while sleeping. Afterwards the loop looks again, as the
            // result may have been kept, refused by the budget, or lost to an exception.
            entry.changed.wait(lock, [&] { return !entry.computing; });
            continue;
        }
        // The key was computed but nothing is held. The computing flag stays clear here, so
        // several users may recompute at once without waiting for each other.
        if (entry.computedOnce) {
            lock.unlock();
            const SteadyClock::time_point start = SteadyClock::now();
            std::shared_ptr<ContractionResult> result = context.compute(source, delta);
            const double seconds = SecondsSince(start);
            lock.lock();
            ++entry.directRecomputations;
            entry.computeSeconds += seconds;
            lock.unlock();
            useComputed(context, std::move(result), source.size(), deltaIndex, false);
            return;
        }
        entry.computing = true;
        lock.unlock();
        // The lock is already dropped at this point, so the guard's destructor can take the mutex
        // if the computation throws.
        ComputingGuard guard(entry);
        const SteadyClock::time_point start = SteadyClock::now();
        std::shared_ptr<ContractionResult> result = context.compute(source, delta);
        const double seconds = SecondsSince(start);
        const std::uint64_t bytes = estimatedBytes(*result);
        // The order matters: the use count is tested first, so no bytes are reserved for an entry
        // that will not be kept.
        const bool accepted =
            entry.expectedUses == 2 &&
            reserveBudget(context.stats, context.budgetBytes, bytes, result->totalPoints);
        if (!accepted) {
            ++context.stats.bypassKeys;
            context.stats.bypassCalls += source.size();
        }
        lock.lock();
        entry.computing = false;
        entry.computedOnce = true;
        entry.computeSeconds += seconds;
        if (accepted) {
            entry.ready = true;
            entry.accepted = true;
            entry.cached = result;
            entry.estimatedBytes = bytes;
            entry.cachedPaths = result->totalPaths;
            entry.cachedPoints = result->totalPoints;
        }
        guard.dismiss();
        entry.changed.notify_all();
        lock.unlock();
        // When accepted, the entry now holds the same object, so it counts as shared.
        useComputed(context, std::move(result), source.size(), deltaIndex, accepted);
        return;
    }
}

} // namespace

std::shared_ptr<ContractionResult> ComputeContraction(const Clipper2Lib::PathsD& source,
                                                      double delta)
{
    auto result = std::make_shared<ContractionResult>();
    for (const Clipper2Lib::PathD& path : source) {
        const SteadyClock::time_point start = SteadyClock::now();
        Clipper2Lib::PathsD out =
            Clipper2Lib::InflatePaths({path}, -delta, Clipper2Lib::JoinType::Round,
                                      Clipper2Lib::EndType::Polygon, 2.0, 6, 0.0005);
        const double seconds = SecondsSince(start);
        std::uint64_t points = 0;
        for (const Clipper2Lib::PathD& p : out)
            points += p.size();
        // A path that shrinks to nothing still records a 0 here, which keeps the counts aligned
        // with the source paths.
        result->pathCounts.push_back(out.size());
        result->pointCounts.push_back(points);
        result->seconds.push_back(seconds);
        result->totalPaths += out.size();
        result->totalPoints += points;
        result->totalSeconds += seconds;
        for (Clipper2Lib::PathD& p : out)
            result->paths.push_back(std::move(p));
    }
    return result;
}

void AcquireContraction(ContractionLayerContext& context, const Clipper2Lib::PathsD& source,
                        std::int32_t sourceLayer, std::int32_t deltaIndex, double delta)
{
    // A zero, tiny or negative distance copies the source unchanged, before any counting or cache
    // lookup and without using up an entry's use.
    if (delta <= 1e-12) {
        context.collected.insert(context.collected.end(), source.begin(), source.end());
        return;
    }
    context.stats.logicalContractions += source.size();
    ContractionCacheEntry* entry = nullptr;
    // Delta index 0 and the -1 of boundary slices bypass the cache.
    if (deltaIndex > 0 && context.reuse) {
        const auto found = context.cache.find({sourceLayer, deltaIndex});
        if (found != context.cache.end())
            entry = found->second.get();
    }
    if (entry == nullptr) {
        useComputed(context, context.compute(source, delta), source.size(), deltaIndex, false);
        return;
    }
    acquireThroughEntry(context, *entry, source, deltaIndex, delta);
    // One use is given back however the paths were obtained, and only after they have been
    // collected.
    release(*entry, context.stats);
}

} // namespace FourAxisContours

/*
 * Mills a session's program on its own thread. RunWorker gets the data from the provider, marks
 * the session ready and lets Worker cut batch after batch until the last move or a stop. In an
 * animated run the changed rectangles of each batch are merged into dirtyRows, from which
 * BuildPreviewDelta makes deltas for the host, and a pause follows each batch; a final-result run
 * only updates its progress. Batch sizes come from PlanWorkerBatch and, under a preset, from the
 * measured time of the batch before. An exception ends up in the session's error records, and
 * FinishRun then publishes the end.
 */
#include "libcutsim/src/MillingSessionImpl.h"

#include <omp.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace cutsim {

using Impl = DexelMillingSession::Impl;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds kPausedSleep{16};
// Compared with >, so an elapsed time of exactly 33 ms is already enough.
constexpr std::chrono::nanoseconds kDeltaInterval{32999999};
constexpr std::chrono::milliseconds kFinalDeltaWait{500};
constexpr std::chrono::milliseconds kFinalDeltaPoll{16};
constexpr std::uint64_t kLargeGrid = 1000000;
constexpr std::uint64_t kHugeGrid = 3000000;
constexpr std::int32_t kLargeGridBatch = 32;

// Limit for growth in AdaptMovesPerTick, which raises it to the preset's target when that is
// larger. The 1 for other presets leaves the target as the limit.
std::int32_t presetCeiling(int preset)
{
    switch (preset) {
    case 1:
        return 64;
    case 2:
        return 256;
    case 3:
        return 512;
    case 4:
        return 700;
    default:
        return 1;
    }
}

// Sizes the tracking arrays of every enabled collision kind, unless they
// already hold one entry per dexel.
void sizeEnabledTracking(CompressData& data)
{
    CompressVolume& volume = data.volume;
    for (std::size_t k = 0; k < kCollisionKindCount; ++k) {
        if (!data.collisionEnabled[k])
            continue;
        auto& ranges = volume.collisionRanges[k];
        if (!ranges.empty() && ranges.size() == volume.dexels.size())
            continue;
        // Resizing keeps entries that are already there and gives new ones the default range.
        ranges.resize(volume.dexels.size(), CollisionRange());
        auto& rows = volume.collisionRows[k];
        if (rows.size() != volume.ny)
            rows.resize(volume.ny, 0);
    }
}

class Worker
{
public:
    Worker(Impl& impl, std::shared_ptr<CompressData> data) : impl_(impl), data_(std::move(data)) {}

    void mill()
    {
        // The data may start at a move above 0. Counting from there means a pause before the first
        // batch owes no delta.
        lastPublishedMove_ = data_->currentMove;
        lastPublishTime_ = Clock::now();
        while (!impl_.stopRequested.load() && data_->currentMove < data_->totalMoves) {
            if (impl_.paused.load()) {
                // A refused delta leaves lastPublishedMove_ as it was, so the next round of the
                // pause tries again.
                if (!impl_.finalResultMode && data_->currentMove != lastPublishedMove_)
                    publishDelta(false);
                // Decided before the sleep, so the settled counter rises only after a full sleep
                // that began with nothing left to publish.
                const bool settled =
                    impl_.finalResultMode || data_->currentMove == lastPublishedMove_;
                std::this_thread::sleep_for(kPausedSleep);
                impl_.probe.pausedSleeps.fetch_add(1);
                if (settled)
                    impl_.probe.settledPausedSleeps.fetch_add(1);
                continue;
            }
            if (!tick())
                break;
            if (!impl_.finalResultMode)
                throttle();
        }
        if (!impl_.finalResultMode && !impl_.stopRequested.load())
            finalDelta();
    }

private:
    bool tick()
    {
        int notedPreset = 0;
        std::int32_t base = impl_.movesPerStep;
        if (!impl_.finalResultMode) {
            // Preset and size are read under one lock so that they belong together; the preset is
            // compared again after the batch.
            std::lock_guard<std::mutex> lock(impl_.speedMutex);
            notedPreset = impl_.speedPreset;
            base = std::max<std::int32_t>(impl_.movesPerTick, 1);
        }
        const WorkerBatchPlan plan =
            PlanWorkerBatch(base, impl_.publishInterval, data_->volume.nx * data_->volume.ny,
                            omp_get_max_threads(), impl_.cameraInteractionActive.load());
        impl_.probe.batches.fetch_add(1);
        if (impl_.finalResultMode) {
            if (!MillMoveBatch(plan.batch, data_.get(), &impl_.stopRequested, plan.threads,
                               nullptr))
                return false;
            // Progress moves on once per publishEvery moves and at the last move. With batches of
            // 1000 and an interval of 10000, that is every tenth batch.
            if (data_->currentMove >= data_->totalMoves ||
                data_->currentMove - lastPublishedMove_ >= plan.publishEvery) {
                std::lock_guard<std::mutex> lock(impl_.volumeMutex);
                impl_.progress.processedMoves = data_->currentMove;
                impl_.progress.totalMoves = data_->totalMoves;
                ++impl_.version;
                lastPublishedMove_ = data_->currentMove;
            }
            return true;
        }
        const Clock::time_point start = Clock::now();
        std::vector<DirtyRect> rects;
        if (!MillMoveBatch(plan.batch, data_.get(), &impl_.stopRequested, plan.threads, &rects))
            return false;
        MergeDirtyRects(impl_.dirtyRows, rects);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Preset 0 keeps its size. If the preset changed while the batch was cut, the measured
        // time belongs to the old one and is dropped.
        if (notedPreset != 0) {
            std::lock_guard<std::mutex> lock(impl_.speedMutex);
            if (impl_.speedPreset == notedPreset)
                impl_.movesPerTick =
                    AdaptMovesPerTick(impl_.movesPerTick, impl_.movesPerStep, notedPreset, ms);
        }
        // A pause or the last move publishes without waiting for the interval. When the delta is
        // refused, the publish time stays old and the next batch tries again.
        if (Clock::now() - lastPublishTime_ > kDeltaInterval || impl_.paused.load() ||
            data_->currentMove >= data_->totalMoves)
            publishDelta(false);
        return true;
    }

    void publishDelta(bool final)
    {
        if (!BuildPreviewDelta(impl_, *data_, final))
            return;
        lastPublishedMove_ = data_->currentMove;
        lastPublishTime_ = Clock::now();
    }

    // Sleeps the preset's pause, waking early for a stop, a pause or a new
    // preset.
    void throttle()
    {
        const std::int32_t ms = impl_.tickSleepMs.load();
        if (ms <= 0)
            return;
        std::unique_lock<std::mutex> lock(impl_.speedMutex);
        // Noted under the lock that guards it, so a later preset change differs from it. The stop
        // and pause flags are looked at on entry, on each wake of speedCondition and at the
        // deadline.
        const std::uint64_t generation = impl_.speedGeneration;
        impl_.probe.throttleMs.store(ms);
        impl_.probe.throttleWaitsEntered.fetch_add(1);
        impl_.speedCondition.wait_until(lock, Clock::now() + std::chrono::milliseconds(ms), [&] {
            return impl_.stopRequested.load() || impl_.paused.load() ||
                   impl_.speedGeneration != generation;
        });
        impl_.probe.throttleMs.store(-1);
        impl_.probe.throttleWaitsLeft.fetch_add(1);
    }

    // The end-of-run delta, waiting a bounded time for the host to take and
    // acknowledge the one before.
    void finalDelta()
    {
        // At least one attempt is made unless a stop is requested. If the time runs out,
        // finalDeltaPublished stays false and FinishRun closes the delta stream.
        const Clock::time_point deadline = Clock::now() + kFinalDeltaWait;
        while (!impl_.stopRequested.load()) {
            if (BuildPreviewDelta(impl_, *data_, true)) {
                std::lock_guard<std::mutex> lock(impl_.volumeMutex);
                impl_.finalDeltaPublished = true;
                return;
            }
            if (Clock::now() >= deadline)
                return;
            std::unique_lock<std::mutex> lock(impl_.volumeMutex);
            // No predicate is needed: an early or spurious wake just leads to another attempt.
            impl_.deltaCondition.wait_for(lock, kFinalDeltaPoll);
        }
    }

    Impl& impl_;
    std::shared_ptr<CompressData> data_;
    std::int32_t lastPublishedMove_ = 0;
    Clock::time_point lastPublishTime_;
};

// The bad_alloc handler must come first, because bad_alloc is itself a std::exception and would
// otherwise be reported by its bare what().
std::string errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Insufficient memory for the 0.1 mm Dexel stock or preview data.";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown preview initialization error.";
    }
}

} // namespace

std::int32_t PresetMoveFactor(int preset)
{
    switch (preset) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 8;
    case 4:
        return 12;
    default:
        return 1;
    }
}

// Large grids get small batches and fewer threads. For 2000000 dexels, base 1000 and 16 OpenMP
// threads, the batch is 32 and the cap 8; an active camera lowers the cap to 4. With fewer than 8
// threads an active camera leaves 1, and the cap never drops below 1.
WorkerBatchPlan PlanWorkerBatch(std::int32_t base, std::int32_t publishInterval,
                                std::uint64_t dexelCount, int ompMaxThreads, bool cameraActive)
{
    WorkerBatchPlan plan;
    plan.batch = dexelCount < kLargeGrid ? base : std::min(base, kLargeGridBatch);
    plan.publishEvery = std::max(publishInterval, plan.batch);
    const int t = std::max(ompMaxThreads, 1);
    if (dexelCount < kLargeGrid)
        plan.threads = t;
    else if (dexelCount < kHugeGrid)
        plan.threads = std::max(1, t / 2);
    else
        plan.threads = std::max(1, t / 3);
    if (cameraActive)
        plan.threads = std::min(plan.threads, t < 8 ? 1 : t / 4);
    return plan;
}

// Doubles after a batch under 20 ms, halves after one over 50 ms and otherwise keeps the size.
// With step 10 and preset 2 the target is 40 and the ceiling 256, so fast batches go 40, 80, 160,
// 256; above half the ceiling the next step is the ceiling itself. Slow batches can shrink the
// size below the target, down to 1.
std::int32_t AdaptMovesPerTick(std::int32_t movesPerTick, std::int32_t movesPerStep, int preset,
                               double batchMs)
{
    const std::int32_t target = std::max<std::int32_t>(1, movesPerStep * PresetMoveFactor(preset));
    const std::int32_t ceiling = std::max(target, presetCeiling(preset));
    std::int32_t current = movesPerTick <= 0 ? 1 : std::min(movesPerTick, ceiling);
    if (batchMs < 20.0 && current < ceiling)
        current = current > ceiling / 2 ? ceiling : current * 2;
    else if (batchMs > 50.0 && current >= 2)
        current /= 2;
    return current;
}

void RunWorker(Impl& impl, const Impl::Provider& provider)
{
    try {
        std::shared_ptr<CompressData> data = provider();
        if (!data)
            throw std::runtime_error("failed to acquire milling volume data.");
        // A stop during loading ends the run here, without FinishRun and without marking the
        // progress completed.
        if (impl.stopRequested.load()) {
            impl.finished.store(true);
            return;
        }
        const ColumnSpan clean{static_cast<std::int32_t>(data->volume.nx), 0};
        impl.dirtyRows.resize(data->volume.ny, clean);
        {
            // The tracking arrays are sized before Ready is stored and before the first batch is
            // cut.
            std::lock_guard<std::mutex> lock(impl.volumeMutex);
            impl.sessionData = data;
            sizeEnabledTracking(*data);
            impl.progress.processedMoves = data->currentMove;
            impl.progress.totalMoves = data->totalMoves;
            ++impl.version;
        }
        impl.loadState.store(DexelMillingSession::Ready);
        Worker(impl, std::move(data)).mill();
    } catch (...) {
        // The exception itself is kept beside its text, and both are set under one lock so they
        // match.
        const std::exception_ptr error = std::current_exception();
        const std::string text = errorText(error);
        {
            std::lock_guard<std::mutex> lock(impl.errorMutex);
            impl.workerError = error;
            impl.loadError = text;
        }
        impl.loadState.store(DexelMillingSession::Failed);
    }
    // Runs after a failure too. The finished flag comes last, so whoever sees it true finds the
    // end state already published.
    FinishRun(impl);
    impl.finished.store(true);
}

} // namespace cutsim

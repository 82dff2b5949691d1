#pragma once
// The state of a milling session and the functions of its worker. Field
// comments say which lock guards what; the worker is the only writer of the
// run's data while the run is active.
#include "cutsim/CompressData.h"
#include "cutsim/DexelMillingSession.h"
#include "libcutsim/src/SweepBatch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cutsim {

// Columns [firstColumn, endColumn) of one grid row that changed since the
// last delta; a clean row holds {nx, 0}.
struct ColumnSpan
{
    std::int32_t firstColumn = 0;
    std::int32_t endColumn = 0;
};

// Counters a test or a debugger reads to follow the worker without timing
// it. Only the worker writes them.
struct WorkerProbe
{
    std::atomic<int> pausedSleeps{0};
    // Paused sleeps taken with every change already handed to the preview
    // (a paused publish fails while the host still holds the previous delta).
    std::atomic<int> settledPausedSleeps{0};
    std::atomic<int> throttleWaitsEntered{0};
    std::atomic<int> throttleWaitsLeft{0};
    // The throttle wait in progress, in milliseconds; -1 outside one.
    std::atomic<int> throttleMs{-1};
    std::atomic<int> batches{0};
};

struct __attribute__((visibility("hidden"))) DexelMillingSession::Impl
{
    using Provider = std::function<std::shared_ptr<CompressData>()>;

    mutable std::mutex errorMutex;  // workerError, loadError
    mutable std::mutex volumeMutex; // the published records below
    mutable std::mutex speedMutex;  // speedPreset, movesPerTick, speedGeneration
    std::condition_variable speedCondition;
    std::condition_variable deltaCondition;

    std::exception_ptr workerError;
    std::string loadError;
    std::atomic<std::int32_t> loadState{0};
    std::atomic<bool> finished{true};
    std::atomic<bool> paused{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> cameraInteractionActive{false};
    std::int32_t movesPerTick = 1000;
    std::atomic<std::int32_t> tickSleepMs{33};
    std::int32_t speedPreset = 0;
    std::uint64_t speedGeneration = 0;
    // Written by the start sequence before the worker exists.
    std::int32_t movesPerStep = 1000;
    std::int32_t publishInterval = 10000;
    bool finalResultMode = false;

    bool finalDeltaPublished = false;
    bool deltaStreamClosed = false;
    std::shared_ptr<CompressData> sessionData;
    std::shared_ptr<CompressVolume> cachedStock;
    std::shared_ptr<CompressVolume> sharedVolume;
    MillingProgress sharedProgress;
    std::int32_t sharedVersion = 0;
    std::shared_ptr<const MillingPreviewDelta> pendingDelta;
    std::shared_ptr<const MillingPreviewDelta> outstandingDelta;
    std::uint64_t runGeneration = 0;
    MillingProgress progress;
    // Never reset, not even by a new start.
    std::int32_t version = 0;

    // Worker thread only.
    std::vector<ColumnSpan> dirtyRows;

    // Controlling thread only.
    std::thread worker;

    WorkerProbe probe;

    // The legacy road's provider: the slot's record, loaded first by
    // `loader` when the slot is empty.
    static std::shared_ptr<CompressData> AcquireLegacyData(const std::function<void()>& loader);
};

// Start sequence shared by the start operations and the restart.
void StartRun(DexelMillingSession::Impl& impl, DexelMillingSession::Impl::Provider provider,
              std::int32_t movesPerStep, std::int32_t publishInterval, bool finalResult);

// The worker's body; catches everything.
void RunWorker(DexelMillingSession::Impl& impl,
               const DexelMillingSession::Impl::Provider& provider);

// Publishes a run's new stock (called by the preparation, and by the
// restart's provider).
void PublishStockReady(DexelMillingSession::Impl& impl, const std::shared_ptr<CompressData>& data);

// Builds a delta of the dirty rows when none is pending or outstanding.
bool BuildPreviewDelta(DexelMillingSession::Impl& impl, const CompressData& data, bool final);

// Merges a batch's changed rectangles into the per-row spans.
void MergeDirtyRects(std::vector<ColumnSpan>& rows, const std::vector<DirtyRect>& rects);

// The end-of-run publication.
void FinishRun(DexelMillingSession::Impl& impl);

// A batch's size and thread cap for a grid of `dexelCount` dexels.
struct WorkerBatchPlan
{
    std::int32_t batch = 1;
    std::int32_t publishEvery = 1;
    int threads = 1;
};
WorkerBatchPlan PlanWorkerBatch(std::int32_t base, std::int32_t publishInterval,
                                std::uint64_t dexelCount, int ompMaxThreads, bool cameraActive);

// The animated run's batch size after a batch that took batchMs.
std::int32_t AdaptMovesPerTick(std::int32_t movesPerTick, std::int32_t movesPerStep, int preset,
                               double batchMs);

// Factor of a preset's moves per tick (1 for unknown presets).
std::int32_t PresetMoveFactor(int preset);

// Access for the library's diagnostics and tests.
struct MillingSessionAccess
{
    static DexelMillingSession::Impl& impl(DexelMillingSession& session) { return *session.impl_; }
};

} // namespace cutsim

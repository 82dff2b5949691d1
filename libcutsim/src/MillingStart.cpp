/*
 * Carries a run from its start to its published end. StartRun resets the session's records under
 * their locks, then creates the thread that runs RunWorker. PublishStockReady hands out the uncut
 * stock and the first progress, and FinishRun puts the final state in the shared records. A stop
 * request suppresses the stock publication and keeps the final volume from being shared.
 */
#include "libcutsim/src/MillingSessionImpl.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace cutsim {

using Impl = DexelMillingSession::Impl;

void StartRun(Impl& impl, Impl::Provider provider, std::int32_t movesPerStep,
              std::int32_t publishInterval, bool finalResult)
{
    // Also when the last run ended without Wait or Stop: its thread still
    // has to be joined.
    if (impl.worker.joinable())
        throw std::logic_error("DexelMillingSession is already running.");
    // Cleared before the thread exists, because the worker sets it to true when it ends; clearing
    // it later could erase the end of a very short run.
    impl.finished.store(false);
    impl.stopRequested.store(false);
    impl.cameraInteractionActive.store(false);
    impl.loadState.store(DexelMillingSession::Loading);
    {
        std::lock_guard<std::mutex> lock(impl.errorMutex);
        impl.workerError = nullptr;
        impl.loadError.clear();
    }
    {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        impl.sessionData.reset();
        impl.cachedStock.reset();
        impl.sharedVolume.reset();
        impl.pendingDelta.reset();
        impl.outstandingDelta.reset();
        impl.sharedProgress = MillingProgress();
        impl.sharedVersion = 0;
        impl.progress = MillingProgress();
        // The version counts on across runs while the run's other records start again from empty.
        ++impl.version;
        ++impl.runGeneration;
        impl.finalDeltaPublished = false;
        impl.deltaStreamClosed = false;
    }
    // A step of 0 or less becomes 1, and the interval is never shorter than the step: 1000 and 500
    // give 1000 and 1000.
    impl.movesPerStep = movesPerStep < 2 ? 1 : movesPerStep;
    impl.publishInterval = std::max(publishInterval, impl.movesPerStep);
    impl.finalResultMode = finalResult;
    {
        std::lock_guard<std::mutex> lock(impl.speedMutex);
        impl.speedPreset = 0;
        impl.movesPerTick = impl.movesPerStep;
    }
    impl.tickSleepMs.store(33);
    try {
        // The thread owns the provider but only refers to impl, so impl must outlive the thread.
        impl.worker = std::thread([&impl, run = std::move(provider)]() { RunWorker(impl, run); });
    } catch (const std::system_error& e) {
        // No worker: the session ends the run as failed, consistently with
        // a run that failed on its own, and the caller gets the error.
        {
            std::lock_guard<std::mutex> lock(impl.errorMutex);
            impl.loadError = e.what();
        }
        impl.loadState.store(DexelMillingSession::Failed);
        impl.finished.store(true);
        throw;
    }
}

void PublishStockReady(Impl& impl, const std::shared_ptr<CompressData>& data)
{
    if (!data || impl.stopRequested.load())
        return;
    std::shared_ptr<CompressVolume> initial;
    if (!impl.finalResultMode) {
        // Copied before the lock is taken, so readers of the records don't wait for it. Stop is
        // tested again because one may have arrived meanwhile.
        initial = std::make_shared<CompressVolume>(data->volume);
        if (impl.stopRequested.load())
            return;
    } else if (impl.stopRequested.load()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        impl.sessionData = data;
        // In final-result mode both volumes stay null here.
        impl.cachedStock = initial;
        impl.sharedVolume = initial;
        impl.progress.processedMoves = data->currentMove;
        impl.progress.totalMoves = data->totalMoves;
        ++impl.version;
        impl.sharedProgress = impl.progress;
        impl.sharedVersion = impl.version;
    }
    // Stored after the records are in place. A poller can miss StockBuilt, since PreparingTools
    // follows at once.
    impl.loadState.store(DexelMillingSession::StockBuilt);
    impl.loadState.store(DexelMillingSession::PreparingTools);
}

void FinishRun(Impl& impl)
{
    std::lock_guard<std::mutex> lock(impl.volumeMutex);
    // A run that failed before it had data leaves the progress uncompleted.
    if (!impl.sessionData)
        return;
    const bool stopped = impl.stopRequested.load();
    // This pointer shares ownership of the whole data record and points at its volume, so nothing
    // is copied. After a stop the previously shared volume stays.
    if (!stopped)
        impl.sharedVolume =
            std::shared_ptr<CompressVolume>(impl.sessionData, &impl.sessionData->volume);
    impl.progress.processedMoves = impl.sessionData->currentMove;
    impl.progress.totalMoves = impl.sessionData->totalMoves;
    impl.progress.completed = true;
    // The end-of-run delta's version already stands for the final state.
    if (impl.finalResultMode || !impl.finalDeltaPublished || stopped)
        ++impl.version;
    impl.deltaStreamClosed = impl.finalResultMode ? false : !impl.finalDeltaPublished;
    impl.sharedProgress = impl.progress;
    impl.sharedVersion = impl.version;
}

} // namespace cutsim

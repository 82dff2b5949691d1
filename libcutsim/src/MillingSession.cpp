/*
 * The calls through which a caller starts, steers and watches a milling run on a worker thread.
 * The start calls give StartRun a provider that prepares the session data; the others reach the
 * worker through atomics, condition variables and fields guarded by mutexes. Stop and the
 * destructor end the run and drop its error, while Wait lets it finish and rethrows the error.
 * Preview deltas go out one at a time: TryTakePreviewDelta hands one over, and
 * AcknowledgePreviewDelta makes room for the next.
 */
#include "libcutsim/src/MillingSessionImpl.h"
#include "libcutsim/src/SessionData.h"

#include <utility>

namespace cutsim {

namespace {

using Impl = DexelMillingSession::Impl;

// Ends the run and joins its worker; the run's error is dropped, its text
// stays until the next start.
void stopAndJoin(Impl& impl)
{
    // The flags are set before the wake-ups, so a worker roused by them finds the stop and no
    // pause holding it.
    impl.stopRequested.store(true);
    impl.paused.store(false);
    impl.speedCondition.notify_all();
    impl.deltaCondition.notify_all();
    if (impl.worker.joinable())
        impl.worker.join();
    {
        // Cleared after the join, when the worker can no longer store an error; the load state
        // below waits for the same reason.
        std::lock_guard<std::mutex> lock(impl.errorMutex);
        impl.workerError = nullptr;
    }
    impl.loadState.store(DexelMillingSession::Idle);
}

// The prepared-program road: copies of the program and the profiles go to
// the worker, so the caller's objects are free when the start returns.
Impl::Provider preparedProgram(Impl& impl, const CNC& cnc, float cellSize, bool tiltAxisMode,
                               const std::map<std::int32_t, ToolAssemblyProfile>& profiles)
{
    auto program = std::make_shared<const CNC>(cnc);
    auto assembly = std::make_shared<const ToolProfileMap>(profiles);
    // A plain pointer, also used for the stop flag, so the worker must be joined before the Impl
    // is destroyed; the destructor sees to that.
    Impl* session = &impl;
    return [session, program, assembly, cellSize, tiltAxisMode]() {
        return PrepareSessionData(
            *program, tiltAxisMode, *assembly,
            [session](const std::shared_ptr<CompressData>& data) {
                PublishStockReady(*session, data);
            },
            &session->stopRequested, cellSize);
    };
}

} // namespace

DexelMillingSession::DexelMillingSession() : impl_(std::make_unique<Impl>())
{
}

DexelMillingSession::~DexelMillingSession()
{
    // The local keeps the Impl alive until stopAndJoin has returned, then frees it at the end of
    // the scope.
    std::unique_ptr<Impl> impl = std::move(impl_);
    stopAndJoin(*impl);
}

void DexelMillingSession::StartCNC(const CNC& cnc, float cellSize, std::int32_t movesPerStep,
                                   std::int32_t publishInterval, bool tiltAxisMode,
                                   const std::map<std::int32_t, ToolAssemblyProfile>& profiles)
{
    impl_->paused.store(true);
    StartRun(*impl_, preparedProgram(*impl_, cnc, cellSize, tiltAxisMode, profiles), movesPerStep,
             publishInterval, false);
}

void DexelMillingSession::StartCNCFinalResult(
    const CNC& cnc, float cellSize, std::int32_t movesPerStep, std::int32_t publishInterval,
    bool tiltAxisMode, const std::map<std::int32_t, ToolAssemblyProfile>& profiles)
{
    impl_->paused.store(false);
    StartRun(*impl_, preparedProgram(*impl_, cnc, cellSize, tiltAxisMode, profiles), movesPerStep,
             publishInterval, true);
}

void DexelMillingSession::Stop()
{
    stopAndJoin(*impl_);
}

void DexelMillingSession::Wait()
{
    // Wait neither stops nor resumes the run, so it blocks for as long as the worker lives, pauses
    // included.
    if (impl_->worker.joinable())
        impl_->worker.join();
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(impl_->errorMutex);
        // Copied, not cleared: a second Wait throws the same error again, until Stop drops it.
        error = impl_->workerError;
    }
    if (error)
        std::rethrow_exception(error);
}

bool DexelMillingSession::IsFinished() const
{
    return impl_->finished.load();
}

bool DexelMillingSession::IsPaused() const
{
    return impl_->paused.load();
}

std::int32_t DexelMillingSession::GetLoadState() const
{
    return impl_->loadState.load();
}

std::string DexelMillingSession::GetLoadError() const
{
    std::lock_guard<std::mutex> lock(impl_->errorMutex);
    return impl_->loadError;
}

void DexelMillingSession::SetPaused(bool paused)
{
    impl_->paused.store(paused);
    impl_->speedCondition.notify_all();
}

void DexelMillingSession::SetSpeedPreset(SpeedPreset preset)
{
    const int value = static_cast<int>(preset);
    std::int32_t sleepMs = 33;
    switch (value) {
    case Speed2x:
        sleepMs = 17;
        break;
    case Speed4x:
    // Both presets sleep equally long, so a difference in speed between them can come only from
    // PresetMoveFactor.
    case Speed8x:
        sleepMs = 7;
        break;
    case Unthrottled:
        sleepMs = 0;
        break;
    default:
        break;
    }
    impl_->tickSleepMs.store(sleepMs);
    std::lock_guard<std::mutex> lock(impl_->speedMutex);
    // Choosing the current preset again leaves the generation alone, so it does not pass for a
    // change.
    if (value == impl_->speedPreset)
        return;
    ++impl_->speedGeneration;
    impl_->speedPreset = value;
    // At least one move per tick: a movesPerStep of 0 would otherwise give ticks that never
    // advance.
    impl_->movesPerTick = std::max<std::int32_t>(1, impl_->movesPerStep * PresetMoveFactor(value));
    impl_->speedCondition.notify_all();
}

bool DexelMillingSession::RestartFromCachedStock()
{
    Impl& impl = *impl_;
    // A worker that has ended stays joinable until it is joined, so Wait must come first. Stop
    // does not serve, because it sets the load state to Idle.
    if (impl.worker.joinable() || impl.loadState.load() != Ready || !impl.finished.load())
        return false;
    std::shared_ptr<CompressData> data;
    std::shared_ptr<CompressVolume> cached;
    std::shared_ptr<CompressVolume> shared;
    {
        std::lock_guard<std::mutex> lock(impl.volumeMutex);
        data = impl.sessionData;
        cached = impl.cachedStock;
        shared = impl.sharedVolume;
    }
    // Only a run milled to its last move is repeated, and only with cutter maps at hand, since
    // this road does not build them again.
    if (!data || !cached || data->cutterMaps.empty() || data->currentMove != data->totalMoves)
        return false;
    impl.paused.store(true);
    Impl* session = &impl;
    StartRun(
        impl,
        [session, data, cached, shared]() mutable {
            // The stock is copied, so cachedStock stays unmilled for another restart. Volume and
            // move counter are both reset before the stock is published.
            data->volume = *cached;
            data->currentMove = 0;
            PublishStockReady(*session, data);
            // The capture keeps the previously shared volume alive until the fresh stock has been
            // published.
            shared.reset();
            return data;
        },
        impl.movesPerStep, impl.publishInterval, false);
    return true;
}

bool DexelMillingSession::TryGetProgressOnly(MillingProgress& progress, std::int32_t& version) const
{
    std::lock_guard<std::mutex> lock(impl_->volumeMutex);
    if (!impl_->sessionData)
        return false;
    progress = impl_->progress;
    version = impl_->version;
    return true;
}

bool DexelMillingSession::VisitSharedVolumeWithVersion(const VolumeVisitor& visitor) const
{
    std::shared_ptr<CompressVolume> volume;
    MillingProgress progress;
    std::int32_t version = 0;
    {
        // Volume, progress and version are read under one lock so that they belong together. The
        // visitor then runs without the lock, on a volume its shared pointer keeps alive, and
        // cannot block other users of the mutex.
        std::lock_guard<std::mutex> lock(impl_->volumeMutex);
        volume = impl_->sharedVolume;
        progress = impl_->sharedProgress;
        version = impl_->sharedVersion;
    }
    if (!volume)
        return false;
    visitor(*volume, progress, version);
    return true;
}

bool DexelMillingSession::TryTakePreviewDelta(std::shared_ptr<const MillingPreviewDelta>& delta)
{
    std::lock_guard<std::mutex> lock(impl_->volumeMutex);
    Impl& impl = *impl_;
    if (impl.deltaStreamClosed) {
        impl.pendingDelta.reset();
        return false;
    }
    if (!impl.pendingDelta)
        return false;
    // A delta left from an earlier run is dropped, since it does not describe the present stock.
    if (impl.pendingDelta->runGeneration != impl.runGeneration) {
        impl.pendingDelta.reset();
        return false;
    }
    // The pending delta stays in its place until the one handed out is acknowledged.
    if (impl.outstandingDelta)
        return false;
    impl.outstandingDelta = std::move(impl.pendingDelta);
    delta = impl.outstandingDelta;
    return true;
}

void DexelMillingSession::AcknowledgePreviewDelta(std::int32_t version)
{
    {
        std::lock_guard<std::mutex> lock(impl_->volumeMutex);
        // Only the matching version frees the place: with version 7 out, an acknowledgement of 6
        // changes nothing.
        if (impl_->outstandingDelta && impl_->outstandingDelta->version == version)
            impl_->outstandingDelta.reset();
    }
    impl_->deltaCondition.notify_all();
}

void DexelMillingSession::SetCameraInteractionActive(bool active)
{
    impl_->cameraInteractionActive.store(active);
    // Only the end of the interaction can release a waiter, so its start wakes nobody.
    if (!active)
        impl_->deltaCondition.notify_all();
}

bool DexelMillingSession::IsCameraInteractionActive() const
{
    return impl_->cameraInteractionActive.load();
}

} // namespace cutsim

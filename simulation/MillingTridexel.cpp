/*
 * Takes commands from callers and hands results back, while a single worker thread runs the
 * simulation. Commands do no cutting themselves: under one mutex they change the wanted move, the
 * flags and the status, then wake the worker once the lock is released. Results go the other way
 * through the same mutex, as copies or as meshes moved out once. Most playback commands do nothing
 * until the status says ready.
 */
#include "simulation/MillingTridexel.h"

#include "simulation/MillingTridexelState.h"

#include <algorithm>
#include <cmath>

namespace tridexel {

namespace {

double cleanCellSize(double cellSize)
{
    // Tested before the clamp because std::clamp would let a NaN through.
    if (!std::isfinite(cellSize)) {
        return 0.6;
    }
    return std::clamp(cellSize, 0.2, 2.0);
}

// The move count at a fraction of the program, rounded in single precision.
std::uint64_t movesAt(float fraction, std::uint64_t totalMoves)
{
    const float product = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(totalMoves);
    // Halves round away from zero: 0.5 of 5 moves is 2.5 and gives move 3.
    return static_cast<std::uint64_t>(std::round(product));
}

} // namespace

MillingTridexel::MillingTridexel() : MillingTridexel(Hooks{})
{
}

MillingTridexel::MillingTridexel(Hooks hooks) : d(std::make_unique<Private>())
{
    d->hooks = std::move(hooks);
    // The thread holds a bare pointer to the private state, so it starts only after the hooks are
    // in place and must be joined before that state goes.
    d->worker = std::thread([state = d.get()] { state->runWorker(); });
}

MillingTridexel::~MillingTridexel()
{
    {
        // Setting the flag under the mutex keeps it from slipping between a waiting worker's check
        // and its sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopRequested = true;
    }
    d->wake.notify_all();
    if (d->worker.joinable()) {
        d->worker.join();
    }
}

void MillingTridexel::load(std::string text, double cellSize)
{
    load(std::move(text), cellSize, LoadOptions{});
}

void MillingTridexel::load(std::string text, double cellSize, const LoadOptions& options)
{
    const double cell = cleanCellSize(cellSize);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        ++d->loadGeneration;
        ++d->commandCounter;
        // There is one slot, so a second load made before the first is picked up replaces it.
        d->pendingLoad = Private::PendingLoad{std::move(text), cell, options};
        d->status = Status{};
        d->status.loading = true;
        d->status.message = "Parsing G-code and creating stock";
        d->pauseRequested = false;
        d->toolpath.reset();
        // The old mesh may stay in `surface`, but with this flag down consumeSurface no longer
        // gives it out.
        d->surfaceReady = false;
        d->dropPendingUpdate();
    }
    d->wake.notify_one();
}

void MillingTridexel::play()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready || d->status.currentMove >= d->status.totalMoves) {
            return;
        }
        d->status.playing = true;
        d->pauseRequested = false;
        d->targetMove = d->status.totalMoves;
        d->status.message = "Simulating";
        ++d->commandCounter;
    }
    d->wake.notify_one();
}

void MillingTridexel::playTo(float fraction)
{
    // A NaN would survive the clamp in movesAt, and converting it to an integer is undefined.
    if (!std::isfinite(fraction)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready) {
            return;
        }
        const std::uint64_t q = movesAt(fraction, d->status.totalMoves);
        // Never runs backwards. With 100 moves and 40 done, 0.75 plays on to 75, while 0.25 keeps
        // the target at 40 and asks for a pause instead.
        d->targetMove = std::max(q, d->status.currentMove);
        d->status.playing = q > d->status.currentMove;
        d->pauseRequested = q <= d->status.currentMove;
        ++d->commandCounter;
    }
    d->wake.notify_one();
}

void MillingTridexel::setSpeedLevel(std::int32_t level)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // The speed is not counted as a command, so `commandCounter` stays as it is.
        d->speedLevel = std::clamp(level, 0, 4);
    }
    d->wake.notify_one();
}

void MillingTridexel::pause()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready) {
            return;
        }
        d->status.playing = false;
        d->pauseRequested = true;
        // Records the number this pause was given; the two stay equal until another command raises
        // the counter.
        d->pauseCommand = ++d->commandCounter;
        d->pausePending = true;
    }
    d->wake.notify_one();
}

void MillingTridexel::cancel()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Only load and cancel raise this generation; seeking and playing raise the command
        // counter alone.
        ++d->loadGeneration;
        ++d->commandCounter;
        d->pendingLoad.reset();
        d->cancelRequested = true;
        d->status = Status{};
        d->targetMove = 0;
        d->workerBusy = false;
        d->pauseRequested = false;
        d->toolpath.reset();
        d->surfaceReady = false;
        d->surface = SurfaceMesh{};
        d->dropPendingUpdate();
    }
    d->wake.notify_one();
}

void MillingTridexel::step()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready) {
            return;
        }
        d->status.playing = false;
        // On the last move the target stays at the total, so a further step goes nowhere.
        d->targetMove = std::min(d->status.currentMove + 1, d->status.totalMoves);
        ++d->commandCounter;
    }
    d->wake.notify_one();
}

void MillingTridexel::reset()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready) {
            return;
        }
        d->status.playing = false;
        d->targetMove = 0;
        ++d->commandCounter;
    }
    d->wake.notify_one();
}

void MillingTridexel::seek(float fraction)
{
    if (!std::isfinite(fraction)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready) {
            return;
        }
        d->status.playing = false;
        d->targetMove = movesAt(fraction, d->status.totalMoves);
        ++d->commandCounter;
    }
    d->wake.notify_one();
}

void MillingTridexel::seekSource(std::uint64_t line, double fraction, bool play)
{
    if (!std::isfinite(fraction)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->status.ready) {
            return;
        }
        const SourceCursorKey key{line, std::clamp(fraction, 0.0, 1.0)};
        // Needs the cursors sorted by line, then fraction. The index of the first one past the key
        // equals the number of moves up to and including it: with (3, 0.5), (3, 1.0), (5, 1.0),
        // the key (3, 1.0) gives 2, and so does (4, 0).
        const auto after = std::upper_bound(d->sourceCursors.begin(), d->sourceCursors.end(), key,
                                            [](const SourceCursorKey& a, const SourceCursorKey& b) {
                                                return a.line < b.line || (a.line == b.line &&
                                                                           a.fraction < b.fraction);
                                            });
        d->targetMove = static_cast<std::uint64_t>(after - d->sourceCursors.begin());
        d->status.playing = play;
        ++d->commandCounter;
    }
    d->wake.notify_one();
}

MillingTridexel::Status MillingTridexel::status() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    Status copy = d->status;
    // Worked out on the copy at each call, so the stored status never carries it.
    copy.seeking = copy.ready && !copy.playing &&
                   (d->workerBusy || d->pauseRequested || d->targetMove != copy.currentMove);
    return copy;
}

bool MillingTridexel::consumeSurface(SurfaceMesh& mesh)
{
    Status ignored;
    return consumeSurface(mesh, ignored);
}

bool MillingTridexel::consumeSurface(SurfaceMesh& mesh, Status& statusOut)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->surfaceReady) {
        return false;
    }
    mesh = std::move(d->surface);
    // A moved-from mesh has no promised content, so an empty one takes its place.
    d->surface = SurfaceMesh{};
    statusOut = d->status;
    d->surfaceReady = false;
    return true;
}

bool MillingTridexel::consumeSurfaceUpdate(SurfaceUpdate& update, Status& statusOut)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->updateReady) {
        return false;
    }
    // Read before dropPendingUpdate below clears it.
    update.fullReset = d->fullReset;
    update.collisionFrame = std::move(d->pendingCollisionFrame);
    update.removedRegions = std::move(d->pendingRemovedRegions);
    update.bricks.clear();
    update.bricks.reserve(d->pendingBricks.size());
    for (auto& [index, mesh] : d->pendingBricks) {
        update.bricks.push_back({index, std::move(mesh)});
    }
    update.pcbMap = std::move(d->pendingPcbMap);
    // This is the status kept with the update, whereas consumeSurface copies the current one.
    statusOut = d->updateStatus;
    d->dropPendingUpdate();
    return true;
}

// Does not lock: the caller must already hold the mutex, which is not recursive and would deadlock
// if taken again here.
void MillingTridexel::Private::dropPendingUpdate()
{
    pendingBricks.clear();
    pendingPcbMap.reset();
    pendingCollisionFrame.reset();
    pendingRemovedRegions.reset();
    fullReset = false;
    updateReady = false;
}

std::shared_ptr<const std::vector<PathSegment>> MillingTridexel::toolpath() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // The shared pointer keeps the path alive for its reader after a load or cancel drops it here;
    // it is null once dropped.
    return d->toolpath;
}

} // namespace tridexel

#pragma once
// The private state of MillingTridexel, shared by its commands and its
// worker. Everything here is guarded by `mutex`.

#include "simulation/MillingTridexel.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tridexel {

struct SourceCursorKey
{
    std::uint64_t line = 0;
    double fraction = 0.0;
};

struct MillingTridexel::Private
{
    struct PendingLoad
    {
        std::string text;
        double cellSize = 0.6;
        LoadOptions options;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::thread worker;

    bool stopRequested = false;
    bool cancelRequested = false;
    std::optional<PendingLoad> pendingLoad;
    std::uint64_t loadGeneration = 0;
    std::uint64_t commandCounter = 0;
    std::uint64_t targetMove = 0;
    std::vector<SourceCursorKey> sourceCursors;
    bool workerBusy = false;
    bool pauseRequested = false;
    std::uint64_t pauseCommand = 0;
    bool pausePending = false;
    std::int32_t speedLevel = 4;
    Status status;
    std::shared_ptr<const std::vector<PathSegment>> toolpath;
    SurfaceMesh surface;
    bool surfaceReady = false;

    // The update slot: surface updates the consumer has not taken, merged
    // per brick (the newest mesh of each), with the newest map and
    // collision data and a full reset that stays set until taken.
    std::map<std::uint64_t, SurfaceMesh> pendingBricks;
    std::optional<PcbMapImage> pendingPcbMap;
    std::shared_ptr<const CollisionFrame> pendingCollisionFrame;
    std::shared_ptr<const RemovedRegionMesh> pendingRemovedRegions;
    bool fullReset = false;
    bool updateReady = false;
    Status updateStatus;

    // Empties the update slot.
    void dropPendingUpdate();

    Hooks hooks;

    // The worker thread's body; returns when stopRequested is seen.
    void runWorker();
};

} // namespace tridexel

// Keyframes computed ahead: full copies of the height field at every
// keyframeStep percent of the path. A cut only ever lowers a cell to the
// lowest tool surface over it, so the path between two keyframes can be cut
// into a map of its own, from the uncut stock, at the same time as every
// other stretch; each keyframe is then the lower of its stretch's map and
// the keyframe before, cell by cell, which is exactly the map a replay of
// the whole path up to there gives.
//
// Who touches what: a start hands over to a starter thread, which waits for
// the starter before it and for the previous run, then launches the run on
// precalculationThread. The run starts its workers and a progress monitor
// and waits for them. Workers write only their own stretch's map; one
// worker at a time folds the finished stretches into keyframes, in order,
// and stores each under precalculationMutex. Everything that changes what a run reads
// (init, setPreviewPath, the destructor) first stops and joins it through
// haltPrecalculation, under controlMutex.
#include "simulation/heightfield/CDLOD.h"

#include "geometry/UsableProcessors.h"
#include "simulation/heightfield/HeightFieldCut.h"

#include <omp.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>

struct CDLOD::PrecalculationRun
{
    std::vector<int> keys;
    // Threads each worker's cut may use: the workers share the processors.
    int teamSize = 1;
    std::atomic<std::size_t> nextIndex{0};
    std::atomic<int> completed{0};
    // Finished stretches waiting to be folded, by key index; the fold
    // position and whether a worker is folding. All under foldMutex.
    std::mutex foldMutex;
    std::vector<std::unique_ptr<HeightMap>> stretches;
    std::size_t folded = 0;
    bool folding = false;
    const HeightMap* lastKeyframe = nullptr; // the folder's alone
    bool monitorRunning = true;              // under monitorMutex
    std::mutex monitorMutex;
    std::condition_variable monitorWake;
};

namespace {

// The last vertex a keyframe at `key` percent includes.
std::size_t keyVertex(int key, std::size_t n)
{
    if (n == 0)
        return 0;
    return std::min(static_cast<std::size_t>(key) * n / 100, n - 1);
}

void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // gives the processor up
}

} // namespace

void CDLOD::setKeyframeStep(int step)
{
    if (step >= 1 && step <= 20)
        keyframeStep = step;
}

void CDLOD::setPrecalculationWorkers(int count)
{
    workerCount = std::max(count, 0);
}

void CDLOD::stopPrecalculation()
{
    std::lock_guard<std::mutex> control(controlMutex);
    std::lock_guard<std::mutex> lock(precalculationMutex);
    precalculating = false;
    // A start whose starter has not launched its run yet is stopped too.
    ++startGeneration;
}

void CDLOD::startPrecalculation()
{
    std::lock_guard<std::mutex> control(controlMutex);
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(precalculationMutex);
        precalculating = false;
        generation = ++startGeneration;
    }
    // Kept outside the starter until it exists: a failed thread creation
    // must not destroy the previous starter unjoined.
    auto previous = std::make_shared<std::thread>(std::move(starterThread));
    try {
        starterThread = std::thread([this, generation, previous] {
            if (previous->joinable())
                previous->join();
            if (precalculationThread.joinable())
                precalculationThread.join();
            std::lock_guard<std::mutex> lock(precalculationMutex);
            if (generation != startGeneration || !heightMap)
                return;
            precalculating = true;
            precalculationProgress = 0;
            keyframes.clear();
            runActive = true;
            try {
                precalculationThread = std::thread(is4Axis ? &CDLOD::precalculateKeyframes4d
                                                           : &CDLOD::precalculateKeyframes,
                                                   this);
            } catch (const std::exception& e) {
                precalculating = false;
                runActive = false;
                std::fprintf(stderr, "Keyframe precalculation could not start: %s\n", e.what());
            }
        });
    } catch (...) {
        starterThread = std::move(*previous);
        throw;
    }
}

void CDLOD::haltPrecalculation()
{
    {
        std::lock_guard<std::mutex> lock(precalculationMutex);
        precalculating = false;
        ++startGeneration;
    }
    if (starterThread.joinable())
        starterThread.join();
    if (precalculationThread.joinable())
        precalculationThread.join();
    std::lock_guard<std::mutex> lock(precalculationMutex);
    keyframes.clear();
}

void CDLOD::precalculateKeyframes()
{
    runPrecalculation(false);
}

void CDLOD::precalculateKeyframes4d()
{
    runPrecalculation(true);
}

void CDLOD::runPrecalculation(bool rotary)
{
    PrecalculationRun run;
    {
        std::lock_guard<std::mutex> lock(precalculationMutex);
        keyframes.clear();
    }
    for (int key = 0; key <= 100; key += keyframeStep)
        run.keys.push_back(key);
    run.stretches.resize(run.keys.size());
    const int hardware = Utility::usableProcessors();
    const int workers = workerCount > 0 ? workerCount : std::max(hardware - 1, 1);
    run.teamSize = std::max(hardware / workers, 1);

    auto stopRun = [this](const char* why) {
        std::lock_guard<std::mutex> lock(precalculationMutex);
        precalculating = false;
        std::fprintf(stderr, "Keyframe precalculation stopped: %s\n", why);
    };
    std::thread monitor;
    std::vector<std::thread> threads;
    try {
        monitor = std::thread([this, &run] {
            std::unique_lock<std::mutex> lock(run.monitorMutex);
            while (run.monitorRunning) {
                precalculationProgress =
                    static_cast<int>(static_cast<float>(run.completed) * 100.0f /
                                     static_cast<float>(run.keys.size()));
                run.monitorWake.wait_for(lock, std::chrono::milliseconds(100),
                                         [&run] { return !run.monitorRunning; });
            }
        });
        for (int i = 0; i < workers; ++i)
            threads.emplace_back([this, &run, rotary, &stopRun] {
                try {
                    keyframeWorker(run, rotary);
                } catch (const std::exception& e) {
                    stopRun(e.what());
                } catch (...) {
                    stopRun("unknown failure");
                }
            });
    } catch (const std::exception& e) {
        stopRun(e.what());
    }
    for (std::thread& t : threads)
        t.join();
    {
        std::lock_guard<std::mutex> lock(run.monitorMutex);
        run.monitorRunning = false;
    }
    run.monitorWake.notify_all();
    if (monitor.joinable())
        monitor.join();
    {
        std::lock_guard<std::mutex> lock(precalculationMutex);
        if (precalculating) {
            precalculationProgress = 100;
            ++finishedRuns;
        }
        precalculating = false;
    }
    runActive = false;
}

std::unique_ptr<HeightMap> CDLOD::uncutStockMap() const
{
    // The displayed map's size: in the rotary layout that is gridWidth x
    // unrolledHeight already.
    return std::make_unique<HeightMap>(heightMap->getWidth(), heightMap->getHeight(),
                                       heightMap->getDepth(), is4Axis);
}

void CDLOD::foldStretches(PrecalculationRun& run)
{
    std::unique_lock<std::mutex> lock(run.foldMutex);
    if (run.folding)
        return; // the worker folding now takes this stretch too
    run.folding = true;
    while (run.folded < run.keys.size() && run.stretches[run.folded]) {
        const std::size_t idx = run.folded;
        std::unique_ptr<HeightMap> map = std::move(run.stretches[idx]);
        lock.unlock();
        if (run.lastKeyframe) {
            const std::size_t cells = static_cast<std::size_t>(map->getWidth()) *
                                      static_cast<std::size_t>(map->getHeight());
            const float* before = run.lastKeyframe->data;
            float* cell = map->data;
            for (std::size_t c = 0; c < cells; ++c)
                if (!(cell[c] < before[c]))
                    cell[c] = before[c];
        }
        const int key = run.keys[idx];
        bool stored = false;
        {
            std::lock_guard<std::mutex> store(precalculationMutex);
            // A stopped run keeps nothing it finished after the stop.
            if (precalculating) {
                Keyframe& keyframe = keyframes[key];
                keyframe.heightMap = std::move(map);
                keyframe.pathIndex = keyVertex(key, previewPath.size());
                keyframe.ready = true;
                run.lastKeyframe = keyframe.heightMap.get();
                stored = true;
            }
        }
        lock.lock();
        if (!stored)
            break;
        ++run.folded;
        ++run.completed;
        if (keyframeStored) {
            lock.unlock();
            keyframeStored(key);
            lock.lock();
        }
    }
    run.folding = false;
}

void CDLOD::keyframeWorker(PrecalculationRun& run, bool rotary)
{
    sched_param scheduling{};
    scheduling.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &scheduling);
    // A cut's team is sized by the machine's load, not only by its
    // processors: each of the many small cuts waits for every member of its
    // team, and on a busy machine members that spin for a processor they
    // cannot get stretch a run from a fraction of a second to minutes. The
    // setting belongs to this thread's cuts alone.
    omp_set_dynamic(1);

    const std::size_t n = previewPath.size();
    for (;;) {
        const std::size_t idx = run.nextIndex.fetch_add(1);
        if (idx >= run.keys.size() || !precalculating)
            return;
        // The stretch from the keyframe before (the path's start for the
        // first) to this one, cut into the uncut stock.
        const std::size_t start = idx == 0 ? 0 : keyVertex(run.keys[idx - 1], n);
        const std::size_t end = keyVertex(run.keys[idx], n);
        std::unique_ptr<HeightMap> map = uncutStockMap();
        if (idx % 4 == 0)
            pause();

        int px = 0;
        int py = 0;
        float pz = 0.0f;
        if (n > 0) {
            const PathVertex& first = previewPath[start];
            px = static_cast<int>(first.x * 10.0);
            py = static_cast<int>(first.y * 10.0);
            pz = static_cast<float>(first.z);
            if (rotary)
                changeXYZ(px, py, pz);
        }
        for (std::size_t v = start; v <= end && v < n && precalculating; ++v) {
            if (v > start && (v - start) % 10000 == 0)
                pause();
            const PathVertex& vertex = previewPath[v];
            int x = static_cast<int>(vertex.x * 10.0);
            int y = static_cast<int>(vertex.y * 10.0);
            float z = static_cast<float>(vertex.z);
            const bool hasTool =
                vertex.attribute >= 0 && static_cast<std::size_t>(vertex.attribute) < tools.size();
            if (rotary) {
                // Always the sweep: a seek's catch-up stamping belongs to the
                // displayed map, not to a keyframe.
                changeXYZ(x, y, z);
                HeightFieldCut::GridPosition last{px, py, pz};
                if (hasTool)
                    HeightFieldCut::cutStep(*map, tools[static_cast<std::size_t>(vertex.attribute)],
                                            last, {x, y, z}, true, false);
                px = x;
                py = y;
                pz = z;
                continue;
            }
            if (x == px && y == py && std::fabs(z - pz) < 1e-4f)
                continue;
            if (hasTool)
                HeightFieldCut::cutPart(*map, tools[static_cast<std::size_t>(vertex.attribute)], px,
                                        py, x, y, z, false, run.teamSize);
            px = x;
            py = y;
            pz = z;
        }
        if (!precalculating)
            return;
        {
            std::lock_guard<std::mutex> lock(run.foldMutex);
            run.stretches[idx] = std::move(map);
        }
        foldStretches(run);
    }
}

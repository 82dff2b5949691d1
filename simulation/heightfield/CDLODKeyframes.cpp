// Keyframes computed ahead: full copies of the height field at every
// keyframeStep percent of the path, each replayed by a worker from its
// predecessor's copy when that is ready and from the uncut stock otherwise.
//
// Who touches what: a start hands over to a starter thread, which waits for
// the starter before it and for the previous run, then launches the run on
// precalculationThread. The run starts its workers and a progress monitor
// and waits for them. Workers write only their own map until they store it
// under precalculationMutex. Everything that changes what a run reads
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
    bool monitorRunning = true; // under monitorMutex
    std::mutex monitorMutex;
    std::condition_variable monitorWake;
};

namespace {

std::unique_ptr<HeightMap> copyOf(const HeightMap& source)
{
    auto map = std::make_unique<HeightMap>(source.getWidth(), source.getHeight(), source.getDepth(),
                                           source.is4Axis);
    std::copy(source.data,
              source.data + static_cast<std::size_t>(source.getWidth()) * source.getHeight(),
              map->data);
    return map;
}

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

std::unique_ptr<HeightMap> CDLOD::keyframeStartMap(PrecalculationRun& run, std::size_t idx,
                                                   std::size_t& start)
{
    const std::size_t n = previewPath.size();
    if (idx > 0) {
        const int previousKey = run.keys[idx - 1];
        std::lock_guard<std::mutex> lock(precalculationMutex);
        const auto it = keyframes.find(previousKey);
        if (it != keyframes.end() && it->second.ready && it->second.heightMap) {
            start = keyVertex(previousKey, n);
            return copyOf(*it->second.heightMap);
        }
    }
    start = 0;
    // The displayed map's size: in the rotary layout that is gridWidth x
    // unrolledHeight already.
    return std::make_unique<HeightMap>(heightMap->getWidth(), heightMap->getHeight(),
                                       heightMap->getDepth(), is4Axis);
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
        const int key = run.keys[idx];
        const std::size_t end = keyVertex(key, n);
        std::size_t start = 0;
        std::unique_ptr<HeightMap> map = keyframeStartMap(run, idx, start);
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

        {
            std::lock_guard<std::mutex> lock(precalculationMutex);
            if (!precalculating)
                return; // a stopped run keeps nothing it finished after the stop
            Keyframe& stored = keyframes[key];
            stored.heightMap = std::move(map);
            stored.pathIndex = end;
            stored.ready = true;
        }
        ++run.completed;
        if (keyframeStored)
            keyframeStored(key);
    }
}

// The worker of MillingTridexel: takes work under the lock, parses, cuts and
// meshes without it, and publishes only results that no newer load, cancel
// or command has made stale.
#include "simulation/BatchPlan.h"
#include "simulation/DualContour.h"
#include "simulation/MillingTridexelState.h"
#include "simulation/ProgramParser.h"
#include "simulation/SurfaceUpdate.h"
#include "simulation/TriDexelStock.h"

#include <omp.h>

#include <chrono>
#include <cmath>
#include <exception>
#include <optional>

namespace tridexel {

namespace {

using Clock = std::chrono::steady_clock;

// A batch works from this copy, taken under the lock, so commands may change the shared state
// while it cuts. The command value is compared again before publishing.
struct Snapshot
{
    bool playing = false;
    std::uint64_t target = 0;
    std::int32_t speedLevel = 4;
    std::uint64_t command = 0;
};

// Tool, source and pose fields of the status at a move count: the end of
// the last cut move, or the start of move 0.
void fillPose(MillingTridexel::Status& status, const ParsedProgram& program, std::uint64_t moves)
{
    // Only toolValid is cleared here; the other tool and pose fields keep what they held.
    if (program.moves.empty()) {
        status.toolValid = false;
        return;
    }
    const bool atStart = moves == 0;
    const ProgramMove& move = program.moves[atStart ? 0 : moves - 1];
    const auto found = program.tools.find(move.toolNumber);
    // A tool number without an entry in the job header falls back to the program's active tool.
    const MillingTool& tool = found != program.tools.end() ? found->second : program.activeTool;
    const bool tapered = tool.kind == 2 || tool.kind == 3;
    status.toolValid = true;
    status.toolRoundTip = tool.kind == 0 || tool.kind == 2;
    status.toolTapered = tapered;
    status.toolAngleFromCornerRadius = tool.angleFromCornerRadius;
    status.toolMechanical = tool.mechanicalTool;
    status.toolNumber = move.toolNumber;
    status.toolDiameter = static_cast<float>(2.0 * tool.radius);
    status.fluteLength = static_cast<float>(tool.fluteLength);
    status.shankDiameter = static_cast<float>(2.0 * tool.shankRadius);
    status.shoulderLength = static_cast<float>(tool.shoulderLength);
    // Without a taper the tip is as wide as the cutter: a flat tool of radius 1.5875 reports 3.175
    // for both diameters.
    status.tipDiameter = static_cast<float>(2.0 * (tapered ? tool.tipRadius : tool.radius));
    status.toolAngle = static_cast<float>(tool.halfAngle);
    status.toolPosition = glm::vec3(atStart ? move.startPosition : move.endPosition);
    const glm::dquat q = atStart ? move.startOrientation : move.endOrientation;
    // The glm constructor takes w first, then x, y and z.
    status.toolOrientation = glm::quat(static_cast<float>(q.w), static_cast<float>(q.x),
                                       static_cast<float>(q.y), static_cast<float>(q.z));
    status.sourceLine = atStart ? 0 : move.sourceLine;
    status.sourceFraction = atStart ? 0.0 : move.sourceFraction;
}

// Whether any move tilts the stock (a PCB map needs the top face to stay up).
bool turnsStock(const ParsedProgram& program)
{
    // A turn about Z alone leaves x and y at zero and does not count. A turn of 0.1 degrees about
    // X gives x of about 0.00087 and does.
    const auto tilted = [](const glm::dquat& q) {
        return std::fabs(q.x) >= 1e-9 || std::fabs(q.y) >= 1e-9;
    };
    for (const ProgramMove& move : program.moves) {
        if (tilted(move.startOrientation) || tilted(move.endOrientation)) {
            return true;
        }
    }
    return false;
}

// Lives on the worker thread's stack. Its own members are used without the lock because no other
// thread sees them; whatever is reached through s needs the mutex.
class Worker
{
public:
    explicit Worker(MillingTridexel::Private& state) : s(state) {}

    void run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(s.mutex);
            // Stop, cancel and load wake the worker in any state, but cutting needs a ready
            // status, which is what guarantees that the stock exists in runBatch. With nothing
            // playing, no pause and the target equal to position, the thread sleeps.
            s.wake.wait(lock, [&] {
                return s.stopRequested || s.cancelRequested || s.pendingLoad.has_value() ||
                       (s.status.ready && (dirty || s.pauseRequested || s.status.playing ||
                                           s.targetMove != position));
            });
            if (s.stopRequested) {
                return;
            }
            if (s.cancelRequested) {
                s.cancelRequested = false;
                // With a load also waiting, the clean-up is left to loadProgram, which drops the
                // old stock itself. Otherwise stock and program are freed after unlocking, so a
                // large release does not hold up callers.
                if (!s.pendingLoad) {
                    lock.unlock();
                    stock.reset();
                    program = ParsedProgram{};
                    continue;
                }
            }
            if (s.pendingLoad) {
                MillingTridexel::Private::PendingLoad work = std::move(*s.pendingLoad);
                s.pendingLoad.reset();
                // Read under the same lock that takes the load, so a later difference means a
                // newer load or cancel has come in.
                generation = s.loadGeneration;
                // Called for its side effects only: it settles a waiting pause, marks the worker
                // busy and clears dirty. The returned snapshot is not needed.
                takeSnapshot();
                lock.unlock();
                loadProgram(work);
                continue;
            }
            const Snapshot snapshot = takeSnapshot();
            lock.unlock();
            runBatch(snapshot);
        }
    }

private:
    // The caller must hold the lock.
    Snapshot takeSnapshot()
    {
        if (s.pausePending) {
            // A pause that is still the latest command stops at the moves already cut. Had another
            // command followed it, that command's target stands and the pause only loses its
            // pending mark.
            if (s.commandCounter == s.pauseCommand) {
                s.targetMove = position;
            }
            s.pausePending = false;
        }
        Snapshot snapshot{s.status.playing, s.targetMove, s.speedLevel, s.commandCounter};
        s.workerBusy = true;
        dirty = false;
        return snapshot;
    }

    // The stock is dropped even when the failure is stale, but the status then stays as the newer
    // load or cancel left it. Setting ready to false keeps the loop from starting a batch without
    // a stock.
    void fail(const std::string& message)
    {
        stock.reset();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.loadGeneration != generation) {
            return;
        }
        s.status.loading = false;
        s.status.ready = false;
        s.status.playing = false;
        s.status.failed = true;
        s.workerBusy = false;
        s.pauseRequested = false;
        s.status.message = message;
    }

    void loadProgram(MillingTridexel::Private::PendingLoad& work)
    {
        try {
            // The old stock goes before the new one is built, so the two never take up memory
            // together.
            stock.reset();
            program = parseProgram(work.text, work.options);
            auto segments = std::make_shared<std::vector<PathSegment>>();
            segments->reserve(program.moves.size());
            std::vector<SourceCursorKey> cursors;
            cursors.reserve(program.moves.size());
            // One segment and one cursor per move, in program order, so an index means the same
            // move in all three lists.
            for (const ProgramMove& move : program.moves) {
                segments->push_back({glm::vec3(move.startPosition), glm::vec3(move.endPosition),
                                     move.rapid == 1, move.burns});
                cursors.push_back({move.sourceLine, move.sourceFraction});
            }
            TriDexelStock::Options options;
            options.cylinder = program.cylinderStock;
            options.incrementalSurface = work.options.incrementalSurface;
            options.collisionTracking = work.options.collisionTracking;
            options.pcbMap = work.options.incrementalSurface && work.options.pcb &&
                             !program.cylinderStock && !turnsStock(program);
            stock.emplace(program.stockMin, program.stockMax, work.cellSize, options);
            created = Clock::now();
            incremental = work.options.incrementalSurface;
            SurfaceMesh surface;
            SurfaceUpdate update;
            if (incremental) {
                buildSurfaceUpdate(update, *stock, true);
            } else {
                surface = buildDualContourMesh(*stock, nullptr);
            }
            // Held to the end of the try block, so a reader sees the new status, toolpath, cursors
            // and surface together or none of them.
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.loadGeneration != generation) {
                return; // a newer load or a cancel arrived meanwhile
            }
            MillingTridexel::Status& st = s.status;
            st.loading = false;
            st.playing = false;
            st.failed = false;
            st.ready = true;
            s.workerBusy = false;
            st.currentMove = 0;
            st.totalMoves = program.moves.size();
            st.elapsedSeconds = 0.0;
            st.message = "Simulation ready";
            st.stockTransform = glm::mat4(program.displayTransform);
            st.stockMin = glm::vec3(program.stockMin);
            st.stockMax = glm::vec3(program.stockMax);
            s.toolpath = std::move(segments);
            s.sourceCursors = std::move(cursors);
            fillPose(st, program, 0);
            s.targetMove = 0;
            if (incremental) {
                publishUpdate(std::move(update));
            } else {
                publish(std::move(surface));
            }
            lastSurface = Clock::now();
            position = 0;
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }

    // Runs without the lock except while publishing and pacing. Cutting advances position even if
    // the result is then dropped, because the stock already holds those cuts.
    void runBatch(const Snapshot& snapshot)
    {
        try {
            std::uint64_t first = position;
            // Removed material cannot be put back move by move. With 100 moves cut and a target of
            // 40, the stock is restored and cutting starts again at move 0.
            if (snapshot.target < first) {
                stock->restore(); // every step back replays from the start
                first = 0;
            }
            const std::uint64_t total = program.moves.size();
            const std::uint64_t end =
                batchEnd(program, first, snapshot.target, snapshot.playing, snapshot.speedLevel);
            stock->cutMoves(program, first, std::min(end, total));
            // Set before the stale checks: the next batch must go on from what the stock really
            // contains, not from what was published.
            position = end;
            const Clock::time_point cutEnd = Clock::now();
            if (s.hooks.afterCut) {
                s.hooks.afterCut();
            }
            std::optional<SurfaceMesh> surface;
            std::optional<SurfaceUpdate> update;
            // Meshing is costly, so batches in mid-run share one surface per 200 ms or more. The
            // first batch, the target and the program's end are meshed regardless, so playback
            // does not come to rest on an outdated surface. Batches without a surface still
            // publish their pose.
            if (first == 0 || end == snapshot.target || end == total ||
                cutEnd - lastSurface >= std::chrono::milliseconds(200)) {
                if (incremental) {
                    update.emplace();
                    buildSurfaceUpdate(*update, *stock, false);
                } else {
                    surface = buildDualContourMesh(*stock, nullptr);
                }
                lastSurface = Clock::now();
            }
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                if (s.loadGeneration != generation) {
                    return;
                }
                // Suppose a seek to move 120 arrives while this batch is cutting up to 120. Target
                // and position then agree and the wait would find nothing to do, leaving the old
                // move in the status; dirty forces one more batch that publishes it.
                if (s.commandCounter != snapshot.command) {
                    dirty = true; // run again even if the new target is here
                    return;
                }
                MillingTridexel::Status& st = s.status;
                st.currentMove = end;
                s.workerBusy = false;
                fillPose(st, program, end);
                // Wall time since the stock was built, so waits between batches count as well.
                st.elapsedSeconds = std::chrono::duration<double>(cutEnd - created).count();
                // Must precede the message, which reads playing: stopping at move 40 of 100 gives
                // "Paused", not "Simulating".
                if (end == snapshot.target) {
                    st.playing = false;
                }
                if (end < total) {
                    st.message = st.playing ? "Simulating" : "Paused";
                } else {
                    // Brings the target level with position, so an unequal target does not wake
                    // the loop again after the last move.
                    s.targetMove = end;
                    st.message = "Simulation complete";
                }
                if (surface) {
                    publish(std::move(*surface));
                }
                if (update) {
                    publishUpdate(std::move(*update));
                }
                if (end == snapshot.target) {
                    s.pauseRequested = false;
                }
            }
            s.wake.notify_one();
            // Levels up to 3 rest for 20 ms after each published batch, on top of the cutting
            // time. The wait releases the lock and ends early on a stop, a load, any new command
            // or a speed change, so slow playback still answers at once.
            if (snapshot.playing && snapshot.speedLevel <= 3) {
                std::unique_lock<std::mutex> lock(s.mutex);
                s.wake.wait_until(lock, Clock::now() + std::chrono::milliseconds(20), [&] {
                    return s.stopRequested || s.pendingLoad.has_value() ||
                           s.commandCounter != snapshot.command ||
                           s.speedLevel != snapshot.speedLevel;
                });
            }
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }

    // Under the lock: the newest whole surface replaces any the consumer
    // has not taken.
    void publish(SurfaceMesh&& surface)
    {
        s.surface = std::move(surface);
        s.surfaceReady = true;
    }

    // Under the lock: the stock forgets the dirt the update carries (an
    // update that is never published leaves its bricks dirty), and the
    // update is merged into the slot.
    void publishUpdate(SurfaceUpdate&& update)
    {
        for (const BrickMesh& brick : update.bricks) {
            stock->brickDirty[brick.brickIndex] = 0;
        }
        if (update.pcbMap && stock->pcbMap) {
            stock->pcbMap->changed = false;
        }
        // The copy is taken here, so callers must have filled the status before calling.
        s.updateStatus = s.status;
        if (update.fullReset) {
            s.pendingBricks.clear();
            s.pendingPcbMap.reset();
            s.fullReset = true;
        }
        // This test comes before the moves below, since a moved-from pointer would read as empty.
        // An update with no content leaves updateReady as it was, so earlier content still waiting
        // is not lost.
        if (update.fullReset || !update.bricks.empty() || update.pcbMap || update.collisionFrame ||
            update.removedRegions) {
            s.updateReady = true;
        }
        if (update.pcbMap) {
            s.pendingPcbMap = std::move(update.pcbMap);
        }
        if (update.collisionFrame) {
            s.pendingCollisionFrame = std::move(update.collisionFrame);
        }
        if (update.removedRegions) {
            s.pendingRemovedRegions = std::move(update.removedRegions);
        }
        for (BrickMesh& brick : update.bricks) {
            // If brick 7 is cut in two batches before the consumer looks, only the second mesh
            // remains. The map's order also yields the bricks by ascending index.
            s.pendingBricks[brick.brickIndex] = std::move(brick.mesh);
        }
    }

    MillingTridexel::Private& s;
    ParsedProgram program;
    std::optional<TriDexelStock> stock;
    // How many moves the stock has had cut into it, which is also the index of the next move to
    // cut.
    std::uint64_t position = 0;
    // Asks for another batch although target and position may agree; cleared when a snapshot is
    // taken.
    bool dirty = false;
    bool incremental = false;
    // The load generation that the current program and stock belong to.
    std::uint64_t generation = 0;
    Clock::time_point created;
    // Taken after meshing ends, so the time spent meshing does not use up the 200 ms interval.
    Clock::time_point lastSurface;
};

} // namespace

void MillingTridexel::Private::runWorker()
{
    // The stock's cuts and surfaces run many short parallel loops, each of
    // which waits for its whole team. On a busy machine team members that
    // spin for a processor they cannot get made a paced playback ten times
    // slower; with the runtime's dynamic sizing the teams shrink with the
    // load instead. The setting belongs to this thread alone.
    omp_set_dynamic(1);
    // A local object, so the stock and program are released on this thread when run returns.
    Worker worker(*this);
    worker.run();
}

} // namespace tridexel

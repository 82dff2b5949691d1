/*
 * Drives MillingTridexel through its public commands and checks what its status, surface mesh and
 * toolpath then report. The commands return before their work is done, so a test issues one, polls
 * status() until a condition holds, and then asserts on a fresh snapshot. Most programs come from
 * one generator whose move count and groove are known, which lets the expected counts be worked
 * out by hand. Two tests also hook into the worker after a cut, to look at its thread settings or
 * to hold it still at a chosen moment.
 */
#include "simulation/MillingTridexel.h"
#include "tests/simulation/ReaderTestSupport.h"
#include "tests/support/ProgramNumberText.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using tridexel::MillingTridexel;
using tridexel::SurfaceMesh;
using Status = tridexel::MillingTridexel::Status;

namespace {

// An upper bound on one wait, not a delay: it decides how long a stuck simulation takes to fail
// its test.
const std::chrono::milliseconds kStateLimit{20000};

// n feed moves along X at depth 1 in a 12 x 12 x 6 stock; moves on line
// k + 2 (after the stock line and the plunge line).
std::string lineProgram(int moves)
{
    std::string text = ";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\nG1 X1 Y6 Z-1\n";
    for (int k = 0; k < moves; ++k) {
        // The ends are spread evenly from X1 to X11, whatever the count: 5 moves end at X3, 5, 7,
        // 9 and 11. With the plunge the program has moves + 1 moves, the total the tests count
        // with.
        text += "G1 X" + brenwick::test::numberText(1 + (k + 1) * 10.0 / moves) + "\n";
    }
    return text;
}

// Each poll judges one status snapshot, so a condition over several fields never mixes two
// moments.
testing::AssertionResult waitFor(const MillingTridexel& sim, const std::string& what,
                                 const std::function<bool(const Status&)>& done)
{
    return testwait::pollUntil(
        what, [&] { return done(sim.status()); }, kStateLimit);
}

// A failed load ends this wait as a success too, so that a rejected program doesn't run into the
// time limit. A caller that needs a loaded program must still check ready.
testing::AssertionResult waitReady(const MillingTridexel& sim)
{
    return waitFor(sim, "loaded", [](const Status& s) { return s.ready || s.failed; });
}

// Settled: ready, not seeking, not playing.
testing::AssertionResult waitSettled(const MillingTridexel& sim)
{
    return waitFor(sim, "settled",
                   [](const Status& s) { return s.ready && !s.seeking && !s.playing; });
}

// Sums the signed volumes of the tetrahedra between the origin and each triangle. Parts outside
// the body cancel, so the origin may lie anywhere, but the mesh must be closed and its triangles
// wound outwards, or the sum is wrong or negative.
double meshVolume(const SurfaceMesh& mesh)
{
    double volume = 0.0;
    // Written as t + 2 < size because size() - 2 would wrap around on an empty mesh; the volume is
    // then 0.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a(mesh.vertices[mesh.indices[t]].position);
        const glm::dvec3 b(mesh.vertices[mesh.indices[t + 1]].position);
        const glm::dvec3 c(mesh.vertices[mesh.indices[t + 2]].position);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

} // namespace

TEST(TriDexelController, CommandsBeforeALoadChangeNothing)
{
    MillingTridexel sim;
    sim.play();
    sim.pause();
    sim.step();
    sim.reset();
    sim.seek(0.5f);
    sim.playTo(0.5f);
    sim.seekSource(3, 0.5, true);
    const Status s = sim.status();
    EXPECT_EQ(s.message, "Ready");
    EXPECT_FALSE(s.ready || s.loading || s.playing || s.failed || s.seeking || s.toolValid);
    EXPECT_EQ(s.currentMove, 0u);
    EXPECT_EQ(s.toolOrientation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(s.stockTransform, glm::mat4(1.0f));
    SurfaceMesh mesh;
    EXPECT_FALSE(sim.consumeSurface(mesh));
    EXPECT_EQ(sim.toolpath(), nullptr);
}

TEST(TriDexelController, CellSizeIsCleanedBeforeLoading)
{
    // The flat top's vertices lie one cell apart.
    const auto cellOf = [](double requested) {
        MillingTridexel sim;
        sim.load(";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\nG0 X1\n", requested);
        EXPECT_TRUE(waitReady(sim));
        SurfaceMesh mesh;
        EXPECT_TRUE(sim.consumeSurface(mesh));
        std::vector<float> xs;
        for (const auto& v : mesh.vertices) {
            // The exact comparisons pick the uncut top alone: vertices of the side walls at the
            // same height have another normal.
            if (v.position.z == 0.0f && v.normal == glm::vec3(0, 0, 1)) {
                xs.push_back(v.position.x);
            }
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::map<int, int> steps; // in micrometres, float noise left out
        for (std::size_t k = 1; k < xs.size(); ++k) {
            const int step = static_cast<int>(std::lround((xs[k] - xs[k - 1]) * 1000.0f));
            if (step >= 10) {
                ++steps[step];
            }
        }
        // Taking the most frequent gap keeps an odd one, such as a narrower cell at an edge, from
        // deciding the result.
        return std::max_element(steps.begin(), steps.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
                   ->first /
               1000.0;
    };
    struct Case
    {
        double requested;
        double used;
    };
    // Finite requests are clamped to 0.2 and 2.0, requests that aren't finite fall back to 0.6,
    // and one inside the range is kept.
    const Case cases[] = {{0.05, 0.2},
                          {5.0, 2.0},
                          {std::numeric_limits<double>::infinity(), 0.6},
                          {std::numeric_limits<double>::quiet_NaN(), 0.6},
                          {1.0, 1.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(cellOf(c.requested), c.used, 1e-3) << c.requested;
    }
}

TEST(TriDexelController, StepSeekAndResetReachTheirTargets)
{
    MillingTridexel sim;
    sim.load(lineProgram(6), 0.5); // 7 moves with the plunge
    ASSERT_TRUE(waitReady(sim));
    Status s = sim.status();
    ASSERT_TRUE(s.ready);
    EXPECT_EQ(s.totalMoves, 7u);
    EXPECT_EQ(s.message, "Simulation ready");
    EXPECT_TRUE(s.toolValid);
    EXPECT_EQ(s.toolPosition, glm::vec3(0, 0, 0)); // the start of move 0
    ASSERT_NE(sim.toolpath(), nullptr);
    EXPECT_EQ(sim.toolpath()->size(), 7u);

    sim.step();
    ASSERT_TRUE(waitSettled(sim));
    s = sim.status();
    EXPECT_EQ(s.currentMove, 1u);
    EXPECT_EQ(s.message, "Paused");
    EXPECT_EQ(s.sourceLine, 2u);
    EXPECT_EQ(s.toolPosition, glm::vec3(1, 6, -1));

    struct Case
    {
        float fraction;
        std::uint64_t moves;
        const char* message;
    };
    // Targets are clamped to the program and land on a whole move: of 7 moves, 0.5 gives 3.5 and
    // stops at 4, 0.3 gives 2.1 and stops at 2.
    const Case seeks[] = {{0.5f, 4, "Paused"},
                          {2.0f, 7, "Simulation complete"},
                          {0.3f, 2, "Paused"}, // backwards: replayed from the start
                          {-1.0f, 0, "Paused"}};
    for (const Case& c : seeks) {
        sim.seek(c.fraction);
        ASSERT_TRUE(waitSettled(sim));
        s = sim.status();
        EXPECT_EQ(s.currentMove, c.moves) << c.fraction;
        EXPECT_EQ(s.message, c.message) << c.fraction;
    }
    // Read without a wait: a NaN must not raise the seeking flag at all.
    sim.seek(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(sim.status().seeking);

    // At the end a step changes nothing; play does nothing until a reset.
    sim.seek(1.0f);
    ASSERT_TRUE(waitSettled(sim));
    sim.step();
    sim.play();
    ASSERT_TRUE(waitSettled(sim));
    EXPECT_EQ(sim.status().message, "Simulation complete");
    sim.reset();
    ASSERT_TRUE(waitSettled(sim));
    EXPECT_EQ(sim.status().currentMove, 0u);
    sim.play();
    // waitSettled would also accept a pause partway, so this wait asks for the last move as well.
    ASSERT_TRUE(waitFor(sim, "played to the end", [](const Status& st) {
        return !st.playing && st.currentMove == st.totalMoves;
    }));
    EXPECT_EQ(sim.status().message, "Simulation complete");
}

TEST(TriDexelController, BackwardSeekGivesTheSameStockAsAFreshRun)
{
    const std::string text = lineProgram(40);
    MillingTridexel replayed;
    replayed.load(text, 0.5);
    ASSERT_TRUE(waitReady(replayed));
    replayed.seek(1.0f);
    ASSERT_TRUE(waitSettled(replayed));
    replayed.seek(0.25f);
    ASSERT_TRUE(waitSettled(replayed));
    // Taken after the second seek, so this must be the surface at 0.25 and not the finished one
    // from the seek before it. Of 41 moves, 0.25 gives 10.25, so both simulations stop at move 10.
    SurfaceMesh back;
    ASSERT_TRUE(replayed.consumeSurface(back));

    MillingTridexel direct;
    direct.load(text, 0.5);
    ASSERT_TRUE(waitReady(direct));
    direct.seek(0.25f);
    ASSERT_TRUE(waitSettled(direct));
    SurfaceMesh forward;
    ASSERT_TRUE(direct.consumeSurface(forward));
    EXPECT_EQ(replayed.status().currentMove, direct.status().currentMove);
    ASSERT_EQ(back.vertices.size(), forward.vertices.size());
    for (std::size_t v = 0; v < back.vertices.size(); ++v) {
        // Compared exactly, without a tolerance: a replay has to make the same cuts in the same
        // order as a first run.
        ASSERT_EQ(back.vertices[v].position, forward.vertices[v].position);
    }
    EXPECT_EQ(back.indices, forward.indices);
}

TEST(TriDexelController, SeekSourceFindsTheMovesAtOrBeforeACursor)
{
    MillingTridexel sim;
    sim.load(lineProgram(6), 0.5); // moves on lines 2 to 8, fraction 1 each
    ASSERT_TRUE(waitReady(sim));
    struct Case
    {
        std::uint64_t line;
        double fraction;
        std::uint64_t moves;
    };
    const Case cases[] = {{1, 1.0, 0}, {2, 0.5, 0},  {2, 1.0, 1},
                          {5, 1.0, 4}, {99, 0.0, 7}, {4, 7.0, 3}};
    for (const Case& c : cases) {
        sim.seekSource(c.line, c.fraction, false);
        ASSERT_TRUE(waitSettled(sim));
        EXPECT_EQ(sim.status().currentMove, c.moves) << c.line << " " << c.fraction;
    }
}

TEST(TriDexelController, PlayToBehindTheStockPausesWhereItIs)
{
    MillingTridexel sim;
    sim.load(lineProgram(10), 0.5);
    ASSERT_TRUE(waitReady(sim));
    sim.seek(0.5f);
    ASSERT_TRUE(waitSettled(sim));
    // Move 6 of 11, as 0.5 gives 5.5. The target 0.1 below is move 1, well behind it.
    const std::uint64_t here = sim.status().currentMove;
    sim.playTo(0.1f);
    // A target behind the stock never plays. (Whether the pause request is
    // still pending here depends on how soon the worker wakes.)
    EXPECT_FALSE(sim.status().playing);
    ASSERT_TRUE(waitSettled(sim));
    EXPECT_EQ(sim.status().currentMove, here);
    EXPECT_EQ(sim.status().message, "Paused");
    sim.playTo(1.0f);
    ASSERT_TRUE(waitFor(sim, "played on", [](const Status& s) {
        return !s.playing && s.currentMove == s.totalMoves;
    }));
}

TEST(TriDexelController, SpeedLevelsAreClampedAndSetTheBatchSize)
{
    struct Case
    {
        int level;
        std::uint64_t batch;
    };
    for (const Case c : {Case{-3, 16}, Case{9, 256}}) {
        MillingTridexel sim;
        // Set before the load, so the level has to survive loading a program.
        sim.setSpeedLevel(c.level);
        sim.load(lineProgram(600), 2.0);
        ASSERT_TRUE(waitReady(sim));
        sim.play();
        std::vector<std::uint64_t> seen;
        ASSERT_TRUE(waitFor(sim, "played to the end", [&](const Status& s) {
            // Polling can miss batches, so the test collects whatever stops it sees and checks
            // that each is a multiple. The start and the end are left out: 601 moves at 16 a batch
            // stop at 592 and finish with a short batch of 9.
            if (s.currentMove != 0 && s.currentMove < s.totalMoves &&
                (seen.empty() || seen.back() != s.currentMove)) {
                seen.push_back(s.currentMove);
            }
            return !s.playing && s.currentMove == s.totalMoves;
        }));
        for (const std::uint64_t moves : seen) {
            EXPECT_EQ(moves % c.batch, 0u) << "level " << c.level << " at " << moves;
        }
    }
}

TEST(TriDexelController, RejectedProgramFailsWithItsMessage)
{
    MillingTridexel sim;
    sim.load("G1 X1\nG65\n", 0.5);
    ASSERT_TRUE(waitReady(sim));
    const Status s = sim.status();
    EXPECT_TRUE(s.failed);
    EXPECT_FALSE(s.ready || s.loading);
    EXPECT_EQ(s.message, "G-code line 2: unsupported code G65");
    SurfaceMesh mesh;
    // Filled beforehand to show that a refused take leaves the caller's mesh as it was.
    mesh.indices = {1, 2, 3};
    EXPECT_FALSE(sim.consumeSurface(mesh));
    EXPECT_EQ(mesh.indices.size(), 3u);
    sim.play(); // nothing while failed
    EXPECT_TRUE(sim.status().failed);
    // A load after a failure works again; cancel returns to idle.
    sim.load(lineProgram(3), 0.5);
    // Meaningful because load() clears the earlier failure before it returns; otherwise this wait
    // would end on the old failed flag.
    ASSERT_TRUE(waitReady(sim));
    EXPECT_TRUE(sim.status().ready);
    sim.cancel();
    // No wait here: cancel() has to reach the idle state before it returns.
    EXPECT_EQ(sim.status().message, "Ready");
    EXPECT_FALSE(sim.status().ready);
    EXPECT_EQ(sim.toolpath(), nullptr);
}

TEST(TriDexelController, SurfaceIsConsumedOnce)
{
    MillingTridexel sim;
    sim.load(lineProgram(3), 0.5);
    ASSERT_TRUE(waitReady(sim));
    SurfaceMesh mesh;
    Status out;
    // This overload hands out the mesh together with the status that belongs to it.
    ASSERT_TRUE(sim.consumeSurface(mesh, out));
    EXPECT_EQ(out.message, "Simulation ready");
    EXPECT_FALSE(mesh.indices.empty());
    SurfaceMesh again;
    // Marker values, so that a second take that wrote to either output would show.
    again.indices = {7};
    Status untouched;
    untouched.message = "mine";
    EXPECT_FALSE(sim.consumeSurface(again, untouched));
    EXPECT_EQ(again.indices, std::vector<std::uint32_t>{7});
    EXPECT_EQ(untouched.message, "mine");
}

// The worker's parallel loops follow the machine's load, so that a busy
// machine slows playback down instead of stalling it in team waits; the
// caller's own loops keep their setting.
TEST(TriDexelController, TheWorkersLoopsSizeTheirTeamsByTheLoad)
{
    const int callersSetting = omp_get_dynamic();
    // Atomic because the worker writes them while this thread may read. They and the hooks are
    // declared before the simulation, so they are destroyed after it and outlive every call of the
    // hook.
    std::atomic<int> batches{0};
    std::atomic<int> fixedTeams{0};
    MillingTridexel::Hooks hooks;
    hooks.afterCut = [&] {
        // The OpenMP dynamic setting belongs to the calling thread, so it must be read here,
        // inside the hook, to see the worker's value.
        if (!omp_get_dynamic())
            ++fixedTeams;
        ++batches;
    };
    MillingTridexel sim(hooks);
    sim.load(lineProgram(20), 0.5);
    ASSERT_TRUE(waitReady(sim));
    sim.seek(1.0f);
    ASSERT_TRUE(waitSettled(sim));
    // Without a batch the next check would pass without having tested anything.
    EXPECT_GT(batches.load(), 0);
    EXPECT_EQ(fixedTeams.load(), 0);
    EXPECT_EQ(omp_get_dynamic(), callersSetting);
}

TEST(TriDexelController, LoadDuringABatchDropsTheBatch)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool inBatch = false;
    bool release = false;
    MillingTridexel::Hooks hooks;
    // Holds the worker between cutting a batch and reporting it. release stays true once set, so
    // later batches pass straight through.
    hooks.afterCut = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        inBatch = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    };
    MillingTridexel sim(hooks);
    sim.load(lineProgram(20), 0.5);
    ASSERT_TRUE(waitReady(sim));
    sim.seek(1.0f);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits until the worker is surely inside the hook; a load before that might find no batch
        // to drop.
        ASSERT_TRUE(changed.wait_for(lock, kStateLimit, [&] { return inBatch; }));
    }
    // Called while the worker is still blocked, so load() must not wait for the batch to end, nor
    // need a lock that is held around the hook. Either would deadlock, since the release comes
    // after it.
    sim.load(lineProgram(5), 0.5);
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    ASSERT_TRUE(waitReady(sim));
    const Status s = sim.status();
    EXPECT_EQ(s.message, "Simulation ready");
    // The new program's 5 moves and its plunge. The count of 0 below shows that the dropped batch
    // was not added to the new program.
    EXPECT_EQ(s.totalMoves, 6u);
    EXPECT_EQ(s.currentMove, 0u);
}

TEST(TriDexelController, ReliefPassWaitLoopTakesTheFinalSurface)
{
    MillingTridexel sim;
    sim.load(lineProgram(30), 0.6);
    ASSERT_TRUE(waitReady(sim));
    ASSERT_TRUE(sim.status().ready);
    sim.play();
    ASSERT_TRUE(waitFor(sim, "done", [](const Status& s) {
        return s.failed || (s.ready && !s.playing && s.currentMove >= s.totalMoves);
    }));
    SurfaceMesh mesh;
    Status at;
    // Taken with no further wait, so the final surface must be ready by the time the status
    // reports the last move. The surface from the load was never taken and must have been
    // replaced.
    ASSERT_TRUE(sim.consumeSurface(mesh, at));
    EXPECT_EQ(at.currentMove, at.totalMoves);
    // The slot holds the final surface: a groove is missing from the block.
    const double volume = meshVolume(mesh);
    // The block is 864 cubic mm. The bounds ask for more than 10 removed but less than a fifth, so
    // the mesh must lie between 691.2 and 854.
    EXPECT_LT(volume, 12.0 * 12.0 * 6.0 - 10.0);
    EXPECT_GT(volume, 12.0 * 12.0 * 6.0 * 0.8);
}

TEST(TriDexelController, DestroyingWhileRunningIsClean)
{
    // Runs at a low and a high speed level. The simulation goes out of scope at the end of each
    // pass, most likely in mid-play, and the test passes if the destructor returns.
    for (int level : {0, 4}) {
        MillingTridexel sim;
        sim.setSpeedLevel(level);
        sim.load(lineProgram(2000), 0.5);
        ASSERT_TRUE(waitReady(sim));
        sim.play();
        // Waits for the first finished moves, so that the destructor meets a worker that has begun
        // cutting.
        ASSERT_TRUE(waitFor(sim, "running", [](const Status& s) { return s.currentMove > 0; }));
    }
    MillingTridexel loading;
    loading.load(lineProgram(2000), 0.2); // destroyed while it may still parse
}

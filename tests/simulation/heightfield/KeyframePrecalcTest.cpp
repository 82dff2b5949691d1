/*
 * Checks the background run that stores keyframes of the cut stock along the path.
 * startPrecalculation works on a path and tools set before it, workers fill the keyframes map, and
 * the tests wait for the run before they look at it. The stored maps are compared with a plain
 * serial replay. Stopping, restarting and destroying a simulation in the middle of a run are
 * covered as well, with a path long enough to keep the workers busy.
 */
#include "simulation/heightfield/CDLOD.h"

#include "tests/simulation/heightfield/PathOracle.h"
#include "tests/simulation/heightfield/RecordingUploader.h"
#include "tests/simulation/heightfield/TestCutters.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace {

ToolShape ballCutter(double diameter)
{
    ToolShape t;
    t.toolType = 0;
    t.diameter = diameter;
    return t;
}

// A zigzag over a 20 x 10 mm field, descending, with both cutters and a
// cutter index that names none.
std::vector<PathVertex> zigzag(std::size_t n)
{
    std::vector<PathVertex> path;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 1.0 + 18.0 * static_cast<double>(i) / static_cast<double>(n);
        const double y = (i % 2 == 0) ? 2.0 : 8.0;
        const double z = -0.5 - 2.0 * static_cast<double>(i) / static_cast<double>(n);
        // Cutter 0 and cutter 1 alternate every ten vertices. Index 5 lies beyond the two tools,
        // so those steps must be passed over in the same way by the workers and by the replay.
        const int32_t tool = i % 7 == 3 ? 5 : static_cast<int32_t>(i / 10 % 2);
        path.push_back(pathVertex(x, y, z, tool));
    }
    return path;
}

// A long path that keeps a run busy well past the first keyframes.
std::vector<PathVertex> longPath()
{
    std::vector<PathVertex> path;
    // Rows of 160 points at a spacing of 0.1, 60 rows deep. After 160 x 60 = 9600 points the
    // pattern repeats, so the path stays within the map however long it is.
    for (int i = 0; i < 100000; ++i)
        path.push_back(pathVertex(2.0 + (i % 160) * 0.1, 2.0 + (i / 160 % 60) * 0.1, -1.0));
    return path;
}

struct KeyframeSimulation
{
    KeyframeSimulation(int w, int h, bool rotary = false)
    {
        cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
        cdlod.init(w, h, 30, rotary);
        cdlod.tools = {flatCutter(6), ballCutter(8)};
    }
    int readyKeys()
    {
        // Workers may be adding entries while this counts, so the map is read under its mutex.
        std::lock_guard<std::mutex> lock(cdlod.precalculationMutex);
        int ready = 0;
        for (const auto& entry : cdlod.keyframes)
            ready += entry.second.ready ? 1 : 0;
        return ready;
    }
    testing::AssertionResult waitForFinishedRuns(int runs)
    {
        return testwait::pollUntil("a finished keyframe run", [&] {
            // The counter goes on across runs of the same simulation, so a test that starts again
            // passes the total it expects, not 1.
            return cdlod.finishedPrecalculationRuns() >= runs && !cdlod.precalculationRunning();
        });
    }
    std::vector<RecordedUpload> uploads;
    CDLOD cdlod;
};

TEST(KeyframePrecalc, KeysFollowTheStepAndARunEndsAtFullProgress)
{
    struct Case
    {
        int step;
        int firstKey, lastKey, count;
    };
    // Steps 1 to 20 are taken as they are, while 0 and 21 fall back to 5. Keys are multiples of
    // the step: 7 gives 0 to 98, which is 15 keys, and 100 is not added.
    const Case cases[] = {{5, 0, 100, 21},  {7, 0, 98, 15},  {0, 0, 100, 21},
                          {21, 0, 100, 21}, {20, 0, 100, 6}, {1, 0, 100, 101}};
    for (const Case& c : cases) {
        KeyframeSimulation sim(60, 40);
        sim.cdlod.setPreviewPath(zigzag(50));
        sim.cdlod.setKeyframeStep(c.step);
        sim.cdlod.startPrecalculation();
        ASSERT_TRUE(sim.waitForFinishedRuns(1)) << c.step;
        // Progress reaches 100 even with step 7, where the last key is 98.
        EXPECT_EQ(sim.cdlod.getPrecalculationProgress(), 100);
        EXPECT_FALSE(sim.cdlod.precalculating.load());
        std::lock_guard<std::mutex> lock(sim.cdlod.precalculationMutex);
        ASSERT_EQ(sim.cdlod.keyframes.size(), static_cast<std::size_t>(c.count)) << c.step;
        EXPECT_EQ(sim.cdlod.keyframes.count(c.firstKey), 1u);
        EXPECT_EQ(sim.cdlod.keyframes.count(c.lastKey), 1u) << c.step;
        for (const auto& entry : sim.cdlod.keyframes) {
            EXPECT_TRUE(entry.second.ready);
            // Integer division: key 7 gives 7 x 50 / 100 = 3. Key 100 would give 50, one past the
            // last vertex, and is limited to 49.
            EXPECT_EQ(entry.second.pathIndex, std::min<std::size_t>(entry.first * 50 / 100, 49));
        }
    }
}

TEST(KeyframePrecalc, ChainedKeyframesEqualTheReplayAtOneAndFourWorkers)
{
    const std::vector<PathVertex> path = zigzag(120);
    for (int workers : {1, 4}) {
        KeyframeSimulation sim(220, 110);
        sim.cdlod.setPreviewPath(path);
        sim.cdlod.setPrecalculationWorkers(workers);
        sim.cdlod.startPrecalculation();
        ASSERT_TRUE(sim.waitForFinishedRuns(1)) << workers;

        HeightMap oracle(220, 110, 30, false);
        std::size_t done = 0;
        const std::vector<float> uncut = cellsOf(oracle);
        std::lock_guard<std::mutex> lock(sim.cdlod.precalculationMutex);
        ASSERT_EQ(sim.cdlod.keyframes.size(), 21u);
        for (int key = 0; key <= 100; key += 5) {
            const Keyframe& k = sim.cdlod.keyframes.at(key);
            // The oracle is carried on from key to key. With 120 vertices key 5 ends at vertex 6
            // and key 10 at 12, so the second round cuts the segments 7 to 12. For key 0 the range
            // 1 to 0 is empty.
            cutSegments(oracle, path, sim.cdlod.tools, done + 1, k.pathIndex);
            done = k.pathIndex;
            ASSERT_EQ(cellsOf(*k.heightMap), cellsOf(oracle)) << workers << " workers, key " << key;
        }
        // The first keyframe is the uncut stock; every map is its own.
        EXPECT_EQ(cellsOf(*sim.cdlod.keyframes.at(0).heightMap), uncut);
        // A map shared between two keys would be changed by the cuts of the later one.
        EXPECT_NE(sim.cdlod.keyframes.at(5).heightMap.get(),
                  sim.cdlod.keyframes.at(10).heightMap.get());
    }
}

// A worker's cut team follows the machine's load, so that a busy machine
// slows a run down instead of stalling it in team waits; the caller's own
// parallel loops keep their setting.
TEST(KeyframePrecalc, WorkersSizeTheirCutTeamsByTheLoad)
{
    const int callersSetting = omp_get_dynamic();
    KeyframeSimulation sim(220, 110);
    sim.cdlod.setPreviewPath(zigzag(120));
    sim.cdlod.setPrecalculationWorkers(4);
    std::atomic<int> stored{0};
    std::atomic<int> fixedTeams{0};
    // Assigned before the start, because workers call it during the run. OpenMP keeps the dynamic
    // setting separately for each thread, so it has to be read here, on the worker, and the
    // counters are atomic because several workers may arrive at once.
    sim.cdlod.keyframeStored = [&](int) {
        ++stored;
        if (!omp_get_dynamic())
            ++fixedTeams;
    };
    sim.cdlod.startPrecalculation();
    ASSERT_TRUE(sim.waitForFinishedRuns(1));
    EXPECT_EQ(stored.load(), 21);
    EXPECT_EQ(fixedTeams.load(), 0);
    // Read on the calling thread, whose setting the run must leave as it found it.
    EXPECT_EQ(omp_get_dynamic(), callersSetting);
}

TEST(KeyframePrecalc, RotaryKeyframesHaveTheUnrolledSize)
{
    KeyframeSimulation sim(60, 20, true);
    std::vector<PathVertex> path;
    for (int i = 0; i < 40; ++i)
        path.push_back(pathVertex(1.0 + i * 0.1, 0.5, 1.0));
    sim.cdlod.setPreviewPath(path);
    sim.cdlod.startPrecalculation();
    ASSERT_TRUE(sim.waitForFinishedRuns(1));
    std::lock_guard<std::mutex> lock(sim.cdlod.precalculationMutex);
    ASSERT_EQ(sim.cdlod.keyframes.size(), 21u);
    for (const auto& entry : sim.cdlod.keyframes) {
        EXPECT_EQ(entry.second.heightMap->getWidth(), sim.cdlod.gridWidth);
        // On a rotary map the rows stand for the angle, so the height is that of the unrolled
        // surface and not the 20 passed to init. A keyframe of another size could not be restored
        // by a seek.
        EXPECT_EQ(entry.second.heightMap->getHeight(), sim.cdlod.unrolledHeight);
        EXPECT_TRUE(entry.second.heightMap->is4Axis);
    }
}

TEST(KeyframePrecalc, StopKeepsTheEarlierKeys)
{
    KeyframeSimulation sim(200, 100);
    sim.cdlod.tools = {flatCutter(10)};
    sim.cdlod.setPreviewPath(longPath());
    sim.cdlod.setPrecalculationWorkers(4);
    // The stop comes from inside the run, once two keyframes are stored.
    std::atomic<int> stored{0};
    sim.cdlod.keyframeStored = [&](int) {
        // The atomic increment gives the value 2 to exactly one callback, so the stop is requested
        // once. The request comes from a worker, so it must return without waiting for the run,
        // which could not end before this callback does.
        if (++stored == 2)
            sim.cdlod.stopPrecalculation();
    };
    sim.cdlod.startPrecalculation();
    // The flag alone would not do: workers may still be storing the keyframe they were on when the
    // stop was requested.
    ASSERT_TRUE(testwait::pollUntil(
        "the run's stop", [&] { return stored >= 2 && !sim.cdlod.precalculationRunning(); }));
    EXPECT_FALSE(sim.cdlod.precalculating.load());
    const int kept = sim.readyKeys();
    EXPECT_GE(kept, 2);
    EXPECT_LE(kept, 5); // the two, and at most one more from each other worker
    EXPECT_LT(sim.cdlod.getPrecalculationProgress(), 100);
    // A stopped run does not count as finished, which is why the wait above does not use
    // waitForFinishedRuns.
    EXPECT_EQ(sim.cdlod.finishedPrecalculationRuns(), 0);
    // The stopped keys are still there for a seek.
    std::lock_guard<std::mutex> lock(sim.cdlod.precalculationMutex);
    EXPECT_EQ(sim.cdlod.keyframes.count(0), 1u);
}

TEST(KeyframePrecalc, TwoQuickStartsLeaveOneRun)
{
    KeyframeSimulation sim(200, 100);
    sim.cdlod.tools = {flatCutter(10)};
    sim.cdlod.setPreviewPath(longPath());
    sim.cdlod.startPrecalculation();
    // The first start must not leave a second run behind: one run is counted and a full set of 21
    // keys remains.
    sim.cdlod.startPrecalculation();
    ASSERT_TRUE(sim.waitForFinishedRuns(1));
    EXPECT_EQ(sim.cdlod.finishedPrecalculationRuns(), 1);
    EXPECT_EQ(sim.readyKeys(), 21);
    EXPECT_EQ(sim.cdlod.getPrecalculationProgress(), 100);
}

TEST(KeyframePrecalc, DestructionMidRunWaitsForTheRun)
{
    auto sim = std::make_unique<KeyframeSimulation>(200, 100);
    sim->cdlod.tools = {flatCutter(10)};
    sim->cdlod.setPreviewPath(longPath());
    sim->cdlod.startPrecalculation();
    // Waiting for a stored keyframe makes sure that the workers are cutting when the simulation
    // goes away; the check after it confirms that the run has not ended by then.
    ASSERT_TRUE(testwait::pollUntil("a keyframe", [&] { return sim->readyKeys() >= 1; }));
    ASSERT_TRUE(sim->cdlod.precalculationRunning());
    sim.reset(); // joins the run; the sanitizers see any thread or map left behind
    // A start whose run has not begun is waited for too.
    auto quick = std::make_unique<KeyframeSimulation>(60, 40);
    quick->cdlod.setPreviewPath(zigzag(50));
    quick->cdlod.startPrecalculation();
    quick.reset();
}

TEST(KeyframePrecalc, ANewPathOrTerrainClearsTheKeys)
{
    KeyframeSimulation sim(60, 40);
    sim.cdlod.setPreviewPath(zigzag(50));
    sim.cdlod.startPrecalculation();
    ASSERT_TRUE(sim.waitForFinishedRuns(1));
    ASSERT_EQ(sim.readyKeys(), 21);
    sim.cdlod.setPreviewPath(zigzag(30));
    EXPECT_EQ(sim.readyKeys(), 0);

    sim.cdlod.startPrecalculation();
    ASSERT_TRUE(sim.waitForFinishedRuns(2));
    // A new terrain drops the keys, whose maps have the old size, but keeps the path: the next
    // start runs without setting one again.
    sim.cdlod.init(80, 30, 30, false);
    EXPECT_EQ(sim.readyKeys(), 0);
    // An empty path keeps the old one and its keys.
    sim.cdlod.startPrecalculation();
    ASSERT_TRUE(sim.waitForFinishedRuns(3));
    // The 21 keys still match the path in use, so they must remain.
    sim.cdlod.setPreviewPath({});
    EXPECT_EQ(sim.readyKeys(), 21);
}

} // namespace

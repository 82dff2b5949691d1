/*
 * Checks jumping to a percentage of the tool path. A seek starts from the nearest usable keyframe
 * at or below the target, or from uncut stock, replays the path up to the target vertex and queues
 * the following steps for playback. A straight path makes the result readable: the span of cut
 * cells in row 10 tells where the replay began and ended. Keyframes are shared with background
 * workers, so access to them is under precalculationMutex.
 */
#include "simulation/heightfield/CDLOD.h"

#include "tests/simulation/heightfield/PathOracle.h"
#include "tests/simulation/heightfield/RecordingUploader.h"
#include "tests/simulation/heightfield/TestCutters.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Vertex i at cell (10 i, 10), 1 mm deep, cut by a 4-cell flat end: the
// cells a replay reached show which vertices it cut.
std::vector<PathVertex> straightPath(std::size_t n)
{
    std::vector<PathVertex> path;
    for (std::size_t i = 0; i < n; ++i)
        path.push_back(pathVertex(static_cast<double>(i), 1.0, -1.0));
    return path;
}

struct SeekSimulation
{
    explicit SeekSimulation(std::size_t n)
    {
        cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
        // Ten cells per vertex plus 20 spare columns keep the path's far end clear of the ring;
        // row 10 is the middle of the 21 rows.
        cdlod.init(static_cast<int>(10 * n + 20), 21, 30, false);
        cdlod.tools = {flatCutter(4)};
        cdlod.setPreviewPath(straightPath(n));
    }
    // The cut cells of row 10 as [first, last]; {-1, -1} when none.
    std::pair<int, int> cutSpan() const
    {
        int first = -1;
        int last = -1;
        // The first and last columns belong to the ring, which is below 0 without having been cut.
        for (int x = 1; x < cdlod.heightMap->getWidth() - 1; ++x)
            if (cdlod.heightMap->getVal(x, 10) < 0.0f) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }
    void addKeyframe(int key, std::size_t pathIndex, int width, float marker)
    {
        Keyframe k;
        k.heightMap = std::make_unique<HeightMap>(width, 21, 30, false);
        // Row 3 lies outside the rows 8 to 12 that the cutter passes, so the marker survives the
        // replay and tells which keyframe was restored.
        k.heightMap->setVal(5, 3, marker);
        k.heightMap->setVal(0, 7, 0.0f); // the ring is set again after the copy
        k.pathIndex = pathIndex;
        k.ready = true;
        std::lock_guard<std::mutex> lock(cdlod.precalculationMutex);
        cdlod.keyframes[key] = std::move(k);
    }
    std::vector<RecordedUpload> uploads;
    CDLOD cdlod;
};

TEST(HeightFieldSeek, RestoresTheKeyBelowAndReplaysToTheTarget)
{
    SeekSimulation sim(1000);
    sim.addKeyframe(35, 350, sim.cdlod.heightMap->getWidth(), -7.0f);
    sim.addKeyframe(40, 400, sim.cdlod.heightMap->getWidth(), -9.0f);
    sim.cdlod.heightMap->setVal(1, 1, -99.0f); // replaced by the keyframe
    // 37.9 is cut to 37, which means vertex 370 of 1000. Key 40 lies beyond it, so key 35 is
    // restored and 20 segments are replayed.
    sim.cdlod.jumpToProgress(37.9f);

    EXPECT_FLOAT_EQ(sim.cdlod.heightMap->getVal(5, 3), -7.0f);
    EXPECT_FLOAT_EQ(sim.cdlod.heightMap->getVal(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(sim.cdlod.heightMap->getVal(0, 7), -30.0f);
    // Segments 350 -> 351 ... 369 -> 370 with the 2-cell radius around them.
    EXPECT_EQ(sim.cutSpan(), std::make_pair(3498, 3702));
    EXPECT_EQ(sim.cdlod.progressPercent, 37);
    // The queue holds the vertices 370 to 469, and the cursor points to 470, the next one to
    // fetch.
    ASSERT_EQ(sim.cdlod.steps.size(), 100u);
    EXPECT_FLOAT_EQ(sim.cdlod.steps.front().x, 3700.0f);
    EXPECT_FLOAT_EQ(sim.cdlod.steps.back().x, 4690.0f);
    EXPECT_EQ(sim.cdlod.pathCursor, 470u);
    EXPECT_EQ(sim.cdlod.stepCursor, 1u);
    EXPECT_TRUE(sim.cdlod.playing);
    EXPECT_TRUE(sim.cdlod.fastForward.load());
    EXPECT_FLOAT_EQ(sim.cdlod.fastForwardTime, 0.5f);
    EXPECT_EQ(CDLOD::lastx, 3700);
    // The seek has already sent its changes to the uploader, so nothing waits for a later flush.
    EXPECT_FALSE(sim.cdlod.pendingValid);
    EXPECT_EQ(sim.cdlod.dirtyRegionCount, 0u);
}

TEST(HeightFieldSeek, PercentagesAreClampedAndTruncated)
{
    struct Case
    {
        float progress;
        std::size_t n;
        int percent;
        std::size_t queued, cursor;
        float firstX;
        std::pair<int, int> span;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 100 percent the index 1000 is limited to the last vertex, 999, so a single step is
    // queued. Not a number counts as 0. At 0 the span is 1 to 2, because the cutter stands on
    // column 0, which cutSpan leaves out, and reaches two cells further.
    const Case cases[] = {
        {-5.0f, 1000, 0, 100, 100, 0.0f, {1, 2}},
        {nan, 1000, 0, 100, 100, 0.0f, {1, 2}},
        {150.0f, 1000, 100, 1, 1000, 9990.0f, {1, 9992}},
        {100.0f, 30, 100, 1, 30, 290.0f, {1, 292}},
        {50.0f, 1000, 50, 100, 600, 5000.0f, {1, 5002}},
    };
    for (const Case& c : cases) {
        SeekSimulation sim(c.n);
        sim.cdlod.jumpToProgress(c.progress);
        EXPECT_EQ(sim.cdlod.progressPercent, c.percent) << c.progress;
        ASSERT_EQ(sim.cdlod.steps.size(), c.queued) << c.progress;
        EXPECT_FLOAT_EQ(sim.cdlod.steps.front().x, c.firstX) << c.progress;
        EXPECT_EQ(sim.cdlod.pathCursor, c.cursor) << c.progress;
        EXPECT_EQ(sim.cutSpan(), c.span) << c.progress;
    }
}

TEST(HeightFieldSeek, WithoutKeyframesTheUncutStockIsReplayed)
{
    SeekSimulation sim(400);
    const int w = sim.cdlod.heightMap->getWidth();
    sim.cdlod.heightMap->setVal(3000, 17, -5.0f); // an earlier cut, undone
    sim.cdlod.jumpToProgress(50.0f);
    HeightMap oracle(w, 21, 30, false);
    // Segment i runs from vertex i - 1 to i, so 1 to 200 leads to vertex 200, half of the 400.
    cutSegments(oracle, sim.cdlod.previewPath, sim.cdlod.tools, 1, 200);
    EXPECT_EQ(cellsOf(*sim.cdlod.heightMap), cellsOf(oracle));
    EXPECT_FLOAT_EQ(sim.cdlod.heightMap->getVal(0, 10), -30.0f);
    EXPECT_EQ(sim.cdlod.pathCursor, 300u);
}

TEST(HeightFieldSeek, UsesOnlyReadyKeyframesOfTheMapsSize)
{
    SeekSimulation sim(100);
    const int w = sim.cdlod.heightMap->getWidth();
    // Seven columns too wide: copying it would not fit the displayed map. The seek must ignore it
    // and replay from the start, to 500 + 2 = 502.
    sim.addKeyframe(50, 50, w + 7, -7.0f);
    sim.cdlod.jumpToProgress(50.0f);
    EXPECT_FLOAT_EQ(sim.cdlod.heightMap->getVal(5, 3), 0.0f);
    EXPECT_EQ(sim.cutSpan(), std::make_pair(1, 502));

    sim.addKeyframe(50, 50, w, -7.0f);
    {
        std::lock_guard<std::mutex> lock(sim.cdlod.precalculationMutex);
        sim.cdlod.keyframes[50].ready = false;
    }
    sim.cdlod.jumpToProgress(50.0f);
    EXPECT_FLOAT_EQ(sim.cdlod.heightMap->getVal(5, 3), 0.0f);
}

TEST(HeightFieldSeek, AnEmptyPathQueuesNothing)
{
    CDLOD cdlod;
    std::vector<RecordedUpload> uploads;
    cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
    cdlod.init(50, 40, 30, false);
    cdlod.heightMap->setVal(10, 10, -4.0f);
    // Set beforehand, so that the seek has a running playback to stop.
    cdlod.playing = true;
    cdlod.jumpToProgress(40.0f);
    EXPECT_FLOAT_EQ(cdlod.heightMap->getVal(10, 10), 0.0f);
    EXPECT_TRUE(cdlod.steps.empty());
    EXPECT_EQ(cdlod.pathCursor, 0u);
    EXPECT_FALSE(cdlod.playing);
    // The whole map went to the texture.
    ASSERT_FALSE(uploads.empty());
    std::size_t cells = 0;
    for (const RecordedUpload& u : uploads)
        cells += static_cast<std::size_t>(u.width) * u.height;
    // Equality holds only if the uploaded rectangles cover the map without overlapping.
    EXPECT_EQ(cells, 50u * 40u);
}

TEST(HeightFieldSeek, APathStartingFarOutsideTheMapStartsOnItsEdge)
{
    // The first vertex names the start cell; positions beyond any cell
    // index, or not numbers, start on the map's edge.
    struct Case
    {
        double x, y;
        int cellX, cellY;
    };
    const double huge = 1e12;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A double outside the range of int must not be converted directly, since C++ leaves the
    // result undefined. Ordinary values are scaled by 10 and cut: 2.5 gives row 25 and 1.25 gives
    // column 12. Not a number gives 0.
    const Case cases[] = {
        {huge, -huge, 49, 0}, {-huge, huge, 0, 39}, {nan, 2.5, 0, 25}, {1.25, nan, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        CDLOD cdlod;
        std::vector<RecordedUpload> uploads;
        cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
        cdlod.init(50, 40, 30, false);
        cdlod.setPreviewPath({pathVertex(c.x, c.y, 5.0), pathVertex(1.0, 1.0, 5.0)});
        EXPECT_EQ(CDLOD::lastx, c.cellX);
        EXPECT_EQ(CDLOD::lasty, c.cellY);
    }
}

TEST(HeightFieldSeek, KeyframesAfterPrecalculationMatchTheSeekWithout)
{
    SeekSimulation with(300);
    SeekSimulation without(300);
    with.cdlod.setPrecalculationWorkers(4);
    with.cdlod.startPrecalculation();
    ASSERT_TRUE(testwait::pollUntil("the keyframes", [&] {
        // Both conditions are needed: the counter tells that a run was completed, the second that
        // the background work has come to rest.
        return with.cdlod.finishedPrecalculationRuns() == 1 && !with.cdlod.precalculationRunning();
    }));
    // The same two simulations are used for all targets, so a seek must also replace what the one
    // before it had cut.
    for (float p : {0.0f, 12.5f, 60.0f, 99.0f}) {
        with.cdlod.jumpToProgress(p);
        without.cdlod.jumpToProgress(p);
        ASSERT_EQ(cellsOf(*with.cdlod.heightMap), cellsOf(*without.cdlod.heightMap)) << p;
    }
}

} // namespace

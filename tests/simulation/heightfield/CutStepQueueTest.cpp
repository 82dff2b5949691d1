#include "simulation/heightfield/CDLOD.h"
#include "simulation/heightfield/HeightFieldCut.h"

#include "tests/simulation/heightfield/RecordingUploader.h"
#include "tests/simulation/heightfield/TestCutters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

PathVertex vertex(double x, double y, double z, uint8_t flag = 0, int32_t tool = 0)
{
    PathVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.flag = flag;
    v.attribute = tool;
    return v;
}

struct Simulation
{
    Simulation(int w, int h)
    {
        cdlod.setUploader(std::make_unique<RecordingUploader>(&uploads));
        cdlod.init(w, h, 30, false);
    }
    // Frames until the animation stops, at most `limit`.
    int playToEnd(int limit = 10000)
    {
        cdlod.playing = true;
        int frames = 0;
        while (cdlod.playing && frames < limit) {
            cdlod.updateAnimation(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
    std::vector<RecordedUpload> uploads;
    CDLOD cdlod;
};

TEST(CutStepQueue, StepsAreCellPositionsWithoutNearDuplicates)
{
    Simulation sim(100, 100);
    sim.cdlod.setPreviewPath({vertex(1, 2, -1, 3, 1), vertex(1, 2, -1), vertex(3, 2, -1, 0, 2)});
    ASSERT_EQ(sim.cdlod.steps.size(), 2u);
    const CutStep& a = sim.cdlod.steps[0];
    const CutStep& b = sim.cdlod.steps[1];
    EXPECT_EQ(glm::vec3(a.x, a.y, a.z), glm::vec3(10, 20, -1));
    EXPECT_EQ(glm::vec3(b.x, b.y, b.z), glm::vec3(30, 20, -1));
    EXPECT_EQ(a.flag, 3);
    EXPECT_EQ(a.toolIndex, 1);
    EXPECT_EQ(b.toolIndex, 2);
    EXPECT_EQ(sim.cdlod.pathCursor, 3u);

    // An empty path changes nothing.
    sim.cdlod.setPreviewPath({});
    EXPECT_EQ(sim.cdlod.previewPath.size(), 3u);
}

TEST(CutStepQueue, FirstVertexSeedsTheLastCutInsideTheMap)
{
    Simulation sim(300, 200);
    struct Case
    {
        double x, y;
        int lastx, lasty;
    };
    for (const Case& c : {Case{400, 5, 299, 50}, Case{-5, -1, 0, 0}, Case{2.55, 1000, 25, 199}}) {
        sim.cdlod.setPreviewPath({vertex(c.x, c.y, -0.5)});
        EXPECT_EQ(CDLOD::lastx, c.lastx) << c.x;
        EXPECT_EQ(CDLOD::lasty, c.lasty) << c.y;
        EXPECT_FLOAT_EQ(CDLOD::lastz, -0.5f);
    }
}

TEST(CutStepQueue, MidSizedPathAdvancesFiveWhenTwoStepsAreLeft)
{
    Simulation sim(3000, 100);
    std::vector<PathVertex> path;
    for (int i = 0; i < 3000; ++i)
        path.push_back(vertex(i * 0.1, 5, -1));
    sim.cdlod.tools = {flatCutter(4)};
    sim.cdlod.speed = 0;
    sim.cdlod.setPreviewPath(path);
    ASSERT_EQ(sim.cdlod.steps.size(), 10u);
    sim.cdlod.playing = true;
    sim.cdlod.stepCursor = 7;
    sim.cdlod.updateAnimation(0.016f);
    EXPECT_EQ(sim.cdlod.pathCursor, 10u); // 7 + 2 < 10
    sim.cdlod.stepCursor = 8;
    sim.cdlod.updateAnimation(0.016f);
    EXPECT_EQ(sim.cdlod.pathCursor, 15u);
    // Speed 0 outside a burst: nothing cut, nothing refreshed.
    EXPECT_EQ(sim.cdlod.stepCursor, 8u);
    EXPECT_TRUE(sim.uploads.empty());
    EXPECT_TRUE(sim.cdlod.playing);
}

TEST(CutStepQueue, PlayEndsOnceEveryQueuedStepIsCut)
{
    Simulation sim(200, 100);
    sim.cdlod.tools = {flatCutter(10)};
    std::vector<PathVertex> path;
    for (int i = 0; i < 40; ++i) {
        path.push_back(vertex(1 + i * 0.4, 5, -1));
        path.push_back(vertex(1 + i * 0.4, 5, -1.0001)); // dropped as a near-duplicate
    }
    sim.cdlod.setPreviewPath(path);
    const int frames = sim.playToEnd(1000);
    EXPECT_LT(frames, 1000);
    EXPECT_FALSE(sim.cdlod.playing);
    EXPECT_EQ(sim.cdlod.steps.size(), 40u);
    EXPECT_EQ(sim.cdlod.stepCursor, 40u);
    EXPECT_EQ(sim.cdlod.progressPercent, 100);
    EXPECT_FALSE(sim.cdlod.pendingValid);
    // Further frames do nothing more.
    const std::size_t uploads = sim.uploads.size();
    sim.cdlod.updateAnimation(0.016f);
    EXPECT_EQ(sim.uploads.size(), uploads);
}

TEST(CutStepQueue, PlayingAPathEqualsCuttingItsStepsInOrder)
{
    Simulation sim(400, 300);
    sim.cdlod.tools = {flatCutter(20), flatCutter(6)};
    std::vector<PathVertex> path;
    for (int i = 0; i < 60; ++i)
        path.push_back(vertex(2 + (i % 2) * 30 + i * 0.2, 3 + i * 0.4, i < 30 ? -1 : -2, 0,
                              i % 3 == 0 ? 1 : 0));
    sim.cdlod.setPreviewPath(path);

    HeightMap expected(400, 300, 30, false);
    HeightFieldCut::GridPosition last{CDLOD::lastx, CDLOD::lasty, CDLOD::lastz};
    for (const PathVertex& v : path)
        HeightFieldCut::cutStep(
            expected, sim.cdlod.tools[static_cast<std::size_t>(v.attribute)], last,
            {static_cast<int>(static_cast<float>(v.x * 10.0)),
             static_cast<int>(static_cast<float>(v.y * 10.0)), static_cast<float>(v.z)},
            false, false);
    sim.playToEnd();
    ASSERT_EQ(sim.cdlod.stepCursor, path.size());
    EXPECT_EQ(std::vector<float>(sim.cdlod.heightMap->data, sim.cdlod.heightMap->data + 400 * 300),
              std::vector<float>(expected.data, expected.data + 400 * 300));
}

TEST(CutStepQueue, ToolPositionWalksAtConstantSpeedBehindTheQueue)
{
    Simulation sim(100, 100);
    EXPECT_EQ(sim.cdlod.updateToolPathPosition(), glm::vec3(0.0f));
    sim.cdlod.setPreviewPath({vertex(0, 0, 0), vertex(1, 0, 0), vertex(1, 3, 0)});
    EXPECT_EQ(sim.cdlod.updateToolPathPosition(), glm::vec3(0.5f, 0, 0));
    EXPECT_EQ(sim.cdlod.updateToolPathPosition(), glm::vec3(1.0f, 0.5f / 3.0f * 3.0f, 0));
    sim.cdlod.pathCursor = 0; // nothing queued yet: stay at the start
    sim.cdlod.segmentIndex = 0;
    sim.cdlod.segmentT = 0.0f;
    EXPECT_EQ(sim.cdlod.updateToolPathPosition(), glm::vec3(0.0f));
}

} // namespace

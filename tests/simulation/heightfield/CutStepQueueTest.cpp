#include "simulation/heightfield/CDLOD.h"
#include "simulation/heightfield/CenterLineTable.h"
#include "simulation/heightfield/HeightFieldCut.h"

#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include "tests/simulation/heightfield/RecordingUploader.h"
#include "tests/simulation/heightfield/TestCutters.h"

#include <gtest/gtest.h>

#include <limits>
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
    // Far outside, and on the first and last cell and just past them.
    for (const Case& c :
         {Case{400, 5, 299, 50}, Case{-5, -1, 0, 0}, Case{2.55, 1000, 25, 199}, Case{0, 0, 0, 0},
          Case{-0.05, -0.1, 0, 0}, Case{29.9, 19.9, 299, 199}, Case{30, 20, 299, 199}}) {
        sim.cdlod.setPreviewPath({vertex(c.x, c.y, -0.5)});
        EXPECT_EQ(CDLOD::lastx, c.lastx) << c.x;
        EXPECT_EQ(CDLOD::lasty, c.lasty) << c.y;
        EXPECT_FLOAT_EQ(CDLOD::lastz, -0.5f);
    }
}

TEST(CutStepQueue, RotarySliceIsKeptInsideTheCentreTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double x;
        std::size_t count, slice;
    };
    const Case cases[] = {
        {-0.05, 10, 0}, {-1e9, 10, 0}, {-inf, 10, 0}, {nan, 10, 0}, // below the start at x = 0
        {0.0, 10, 0},   {0.09, 10, 0}, {0.1, 10, 1},                // the first entry's ends
        {0.9, 10, 9},   {0.99, 10, 9},                              // the last entry
        {1.0, 10, 9},   {1e9, 10, 9},  {inf, 10, 9},                // at and past the end
        {-0.5, 1, 0},   {0.0, 1, 0},   {0.5, 1, 0},                 // a table of one entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenterLineTable::sliceOf(c.x, c.count), c.slice) << c.x << " of " << c.count;
    // Every entry's own x, k * 0.1, lands in slice k, not one below.
    for (std::size_t k = 0; k < 3000; ++k)
        ASSERT_EQ(CenterLineTable::sliceOf(static_cast<double>(k) * 0.1, 3000), k) << k;
}

TEST(CutStepQueue, RotaryPathOutsideTheCentreTableUsesItsEnds)
{
    // A 10 x 2 x 4 bar from x = -5, sheared so that its centre line climbs
    // y = 1 + x / 2 at z = 2: each table entry k is (k / 10, 1 + k / 20, 2).
    Scene scene;
    auto* bar = new Mesh(new CubeGeometry({-5, 0, 0}, {5, 2, 4}), nullptr, MeshType::Model);
    glm::mat4 sheared(1.0f);
    sheared[0][1] = 0.5f;
    bar->worldMatrix = sheared;
    scene.add("models", bar);
    CDLOD cdlod;
    cdlod.scene = &scene;
    cdlod.init(100, 40, 30, true);

    struct Case
    {
        std::vector<double> xs; // the path's x, its first vertex the one checked
        std::size_t entries;
        std::size_t entry; // the table entry that vertex is moved by
    };
    const Case cases[] = {
        {{-2, 1}, 30, 0},      // below the table: its first entry
        {{0, 2.5}, 25, 0},     // on the first entry
        {{2.3, -0.1}, 24, 23}, // on the last entry
        {{2.4, 0}, 24, 23},    // at the table's very end: still the last
        {{3, 3.5, 4}, 10, 9},  // far past the table: the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xs.front());
        std::vector<PathVertex> path;
        for (double x : c.xs)
            path.push_back(vertex(x, 7, -1));
        cdlod.setPreviewPath(path, {bar->uuid});
        ASSERT_EQ(cdlod.cylinderCenters.size(), c.entries);
        const double entryX = 0.1 * static_cast<double>(c.entry);
        const glm::vec3& used = cdlod.cylinderCenters[c.entry];
        EXPECT_NEAR(used.x, entryX, 1e-5);
        // Within the slicer's few thousandths, well apart from the 0.05 of
        // a neighbouring entry.
        EXPECT_NEAR(used.y, 1.0 + entryX / 2.0, 0.005);
        EXPECT_NEAR(used.z, 2.0, 0.005);
        const PathVertex& first = cdlod.previewPath.front();
        EXPECT_NEAR(first.y, 7.0 - used.y, 1e-6);
        EXPECT_NEAR(first.z, -1.0 - used.z, 1e-6);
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

/*
 * Drives the voxel stock from the host side: grid and pool sizes, the manager's one-time set-up,
 * path playback, the pipeline's run counters and the tool meshes in the scene. Most tests make a
 * VoxelNodeManager from processorContext, call initialize, and only then use its node and
 * pipeline, which are null before that. The node's tool is shared state: steps and position lists
 * write to it, and the tests read it back to see which point was applied last.
 */
#include "simulation/prototypes/VoxelNodeManager.h"
#include "tests/simulation/prototypes/VoxelTestSupport.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathVertex.h"

#include <gtest/gtest.h>

using namespace voxel;
using namespace voxel::test;

namespace {

// A manager on the processor twins, so these tests need no device.
VoxelContext processorContext(Scene* scene = nullptr)
{
    VoxelContext c;
    c.scene = scene;
    // The box is 5 high, and setPreviewPath adds that height to the path, so z = 0 becomes 5 in
    // the step test.
    c.gridBox = [] { return glm::AABB(glm::vec3(0.0f), glm::vec3(10.0f, 10.0f, 5.0f)); };
    // The empty device pointer puts the pipeline on the processor; the device number is ignored.
    c.makePipeline = [](int) {
        return std::make_unique<OCLPipeline>(std::unique_ptr<VoxelDevice>());
    };
    return c;
}

std::vector<PathVertex> pathOf(const std::vector<glm::vec3>& points)
{
    std::vector<PathVertex> out;
    for (const glm::vec3& p : points) {
        PathVertex v;
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST(VoxelPipelineHost, SingleVoxelStockIsOneSkinCell)
{
    VoxelNode node(1, 1, 1);
    EXPECT_EQ(node.cells.size(), 1u);
    EXPECT_EQ(node.pool->capacity(), 1);
    EXPECT_EQ(node.pool->top, 1);
    // The capacity is the sum of the grid's three face areas in cells, here 1 + 1 + 1, times the
    // 4096 voxels of a brick.
    EXPECT_EQ(node.sphereCapacity, 3 * 4096);
    const std::uint32_t* words = node.pool->entries[0].subcell.data;
    for (int z = 0; z < 16; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The stock is rounded up to a whole cell, and its outer voxels start at 2, the
                // state that yields surface points, so the skin can be drawn before any cut.
                const bool outer = x == 0 || x == 15 || y == 0 || y == 15 || z == 0 || z == 15;
                ASSERT_EQ(getVoxel(words, voxelIndex(x, y, z)), outer ? 2u : 1u) << x << y << z;
            }
    EXPECT_EQ(node.cells[0].cell_flag, kCellIntersected);
}

TEST(VoxelPipelineHost, CellAndPoolCounts)
{
    const struct
    {
        int x, y, z;
        long long cells;
        int pool;
    } cases[] = {{1, 1, 1, 1, 1},
                 {160, 160, 160, 1000, 1000},
                 {17, 16, 16, 2, 2},
                 {1600, 1600, 800, 500000, 100000},
                 {3200, 3200, 16, 40000, 40000}};
    // Sizes round up to whole cells, so 17 voxels need 2. The smaller grids get a pool entry for
    // every cell, but the one with 500000 cells gets only a fifth of that.
    for (const auto& c : cases) {
        const VoxelCounts n = countsForVoxels(c.x, c.y, c.z);
        EXPECT_EQ(n.cells(), c.cells) << c.x;
        EXPECT_EQ(n.poolCapacity(), c.pool) << c.x;
    }
    // 10 x 10 x 10 cells built: the skin is 488 cells.
    VoxelNode node(160, 160, 160);
    EXPECT_EQ(node.pool->capacity(), 1000);
    // Only skin cells start with a brick. The 512 inner cells have none, and the rest of the pool
    // is there for when the tool reaches them.
    EXPECT_EQ(node.pool->top, 1000 - 8 * 8 * 8);
}

TEST(VoxelPipelineHost, InitializeOnceAndRefuseOversizedStocks)
{
    VoxelNodeManager m(processorContext());
    // 300 x 300 x 50 mm at 0.1 mm: about 3 GB of surface points.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.initialize(3000, 3000, 500, 0, 0.1f));
    const std::string said = testing::internal::GetCapturedStderr();
    // The grid is 188 x 188 x 32 cells, and (35344 + 6016 + 6016) * 4096 = 194052096. The refusal
    // must leave no node or pipeline behind, so that a later call can still succeed.
    EXPECT_EQ(m.lastError(), "Voxel stock is too large: 194052096 surface points");
    EXPECT_NE(said.find(m.lastError()), std::string::npos);
    EXPECT_FALSE(m.isInitialised());
    EXPECT_EQ(m.node(), nullptr);
    EXPECT_EQ(m.pipeline(), nullptr);
    // A small stock then goes through, once.
    ASSERT_TRUE(m.initialize(100, 100, 50, 0, 0.1f));
    EXPECT_TRUE(m.visible);
    // 100 / 16 = 6.25 rounds up to 7, and 50 / 16 = 3.125 to 4.
    EXPECT_EQ(m.node()->nx, 7);
    EXPECT_EQ(m.node()->nz, 4);
    EXPECT_FLOAT_EQ(m.pipeline()->scale, 0.1f);
    // The tool starts parked well off the stock.
    EXPECT_EQ(m.node()->tool->model.position[0], -100.0f);
    VoxelNode* node = m.node();
    EXPECT_FALSE(m.initialize(20, 20, 20, 0, 1.0f));
    EXPECT_EQ(m.node(), node);
    EXPECT_EQ(m.node()->nx, 7);
}

// Used entries stay packed below top: releasing one moves the last used entry into the gap and
// corrects the index of the cell that owns it. Code that keeps an entry number across a release
// may therefore find another cell's brick there.
TEST(VoxelPipelineHost, CellReleaseMovesTheLastEntry)
{
    VoxelNode node(48, 16, 16); // three cells, all skin
    SubCellPool& pool = *node.pool;
    ASSERT_EQ(pool.top, 3);
    pool.entries[2].subcell.data[0] = 77u;
    // The last used entry: the cell loses its brick, the entry resets.
    EXPECT_TRUE(pool.cellRelease(node.cells.data(), 2));
    EXPECT_EQ(node.cells[2].subcell_index, -1);
    EXPECT_EQ(pool.entries[2].binded_cell, -1);
    EXPECT_EQ(pool.entries[2].subcell.data[0], kAllFull);
    EXPECT_EQ(pool.top, 2);
    // A middle entry: the last one moves in.
    pool.entries[1].subcell.data[0] = 55u;
    // Cell 1 held entry 1, the last in use, so it moves to entry 0 and its marker 55 goes with it.
    EXPECT_TRUE(pool.cellRelease(node.cells.data(), 0));
    EXPECT_EQ(node.cells[1].subcell_index, 0);
    EXPECT_EQ(pool.entries[0].subcell.data[0], 55u);
    EXPECT_EQ(pool.top, 1);
    // Cell 0 has no brick any more, so the call returns false and changes nothing.
    EXPECT_FALSE(pool.cellRelease(node.cells.data(), 0));
    EXPECT_TRUE(pool.cellNew(node.cells.data(), 0));
    // Asking again for a cell that has a brick succeeds without taking another entry, so top stays
    // at 2.
    EXPECT_TRUE(pool.cellNew(node.cells.data(), 0));
    EXPECT_EQ(pool.top, 2);
    EXPECT_TRUE(pool.cellNew(node.cells.data(), 2));
    EXPECT_EQ(pool.top, 3);
    // Dropping the index by hand makes cell 2 ask for a new entry while all three are taken.
    node.cells[2].subcell_index = -1;
    EXPECT_FALSE(pool.cellNew(node.cells.data(), 2)); // full
}

TEST(VoxelPipelineHost, NextStepStopsRewindsAndSkipsNearPoints)
{
    VoxelNodeManager m(processorContext());
    ASSERT_TRUE(m.initialize(40, 40, 20, 0, 0.1f));
    m.setPreviewPath(pathOf({{0, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(m.pathPoints[1], glm::vec3(1.0f, 1.0f, 5.0f)); // lifted by the box height
    m.playing = true;
    m.stepIndex = 0;
    // With two points only the last one lies ahead, and that is where playback stops and rewinds.
    m.nextStep();
    EXPECT_FALSE(m.playing);
    EXPECT_EQ(m.stepIndex, 0);
    // Points within 0.2 of the next one are passed in the same step.
    m.setPreviewPath(
        pathOf({{0, 0, 0}, {1, 0, 0}, {1.1f, 0, 0}, {1.15f, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    m.playing = true;
    const int runs = m.pipeline()->intersectionRuns;
    m.nextStep();
    // The tool goes to x = 1, and 1.1 and 1.15 lie within 0.2 of it, so the index jumps from 0 to
    // 3 for a single cut.
    EXPECT_EQ(m.stepIndex, 3);
    EXPECT_EQ(m.pipeline()->intersectionRuns, runs + 1);
    EXPECT_EQ(m.node()->tool->model.position[0], 1.0f);
    m.nextStep();
    EXPECT_EQ(m.stepIndex, 4);
    m.nextStep();
    EXPECT_FALSE(m.playing);
    EXPECT_EQ(m.stepIndex, 0);
}

TEST(VoxelPipelineHost, PositionDirectionPairsIgnoreAnOddTail)
{
    VoxelNodeManager m(processorContext());
    ASSERT_TRUE(m.initialize(40, 40, 20, 0, 0.1f));
    OCLPipeline& p = *m.pipeline();
    // One position and direction pair, then a position without a direction, which is dropped: one
    // run, and the tool stays at 1.
    p.exe_multiple_positionsdir({{1, 1, 1}, {0, 0, 2}, {2, 2, 2}});
    EXPECT_EQ(p.intersectionRuns, 1);
    EXPECT_EQ(m.node()->tool->model.position[0], 1.0f);
    p.exe_multiple_positionsdir_once({{1, 1, 1}, {0, 0, 2}, {2, 2, 2}, {1, 0, 0}});
    EXPECT_EQ(p.intersectionRuns, 3);
    EXPECT_EQ(m.node()->tool->model.position[0], 2.0f);
    // Plain positions need no partner, so each one is a run: 3 + 2 = 5.
    p.exe_multiple_positions({{0.5f, 0.5f, 0.5f}, {0.6f, 0.5f, 0.5f}});
    EXPECT_EQ(p.intersectionRuns, 5);
}

TEST(VoxelPipelineHost, CompactionCadenceAndFinePass)
{
    VoxelNodeManager m(processorContext());
    ASSERT_TRUE(m.initialize(40, 40, 20, 0, 0.1f));
    OCLPipeline& p = *m.pipeline();
    // Compaction comes on the 11th, 21st and 31st call. The rows check the call before and the
    // call itself, and applied carries on from row to row.
    const struct
    {
        int applications, compactions;
    } cadence[] = {{10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {31, 3}};
    int applied = 0;
    for (const auto& c : cadence) {
        while (applied < c.applications) {
            p.applyCompactionCadence();
            ++applied;
        }
        EXPECT_EQ(p.compactionRuns, c.compactions) << c.applications;
    }
    // After a coarse run, the 12th update makes the fine pass.
    p.run(true);
    // The coarse run sets pending to 0 and updates count it up. The 12th makes the fine pass and
    // sets -1, after which updates do nothing until another run asks for one.
    EXPECT_EQ(p.pending, 0);
    const int runs = p.intersectionRuns;
    for (int i = 1; i <= 11; ++i) {
        p.update();
        EXPECT_EQ(p.pending, i);
    }
    EXPECT_EQ(p.intersectionRuns, runs);
    p.update();
    EXPECT_EQ(p.pending, -1);
    EXPECT_EQ(p.intersectionRuns, runs + 1);
    p.update();
    EXPECT_EQ(p.intersectionRuns, runs + 1);
    // A cut tool leaves surface points.
    m.node()->tool->model.radius = 1.0f;
    // At 0.1 per voxel the stock is 4 x 4 x 2, so the tip at (1, 1, 1.5) is inside it.
    toolFrameFromDirection(m.node()->tool->model, {1.0f, 1.0f, 1.5f}, {0, 0, 1});
    p.run(false);
    EXPECT_GT(p.sphereCount, 0);
    EXPECT_LE(p.sphereCount, p.sphereCapacity);
}

TEST(VoxelPipelineHost, ToolMeshesAppearAndFollowVisibility)
{
    // Declared before the manager, which keeps a pointer to it, so the scene is destroyed last.
    Scene scene;
    VoxelNodeManager m(processorContext(&scene));
    m.setVisible(false); // before Init: only the flag
    EXPECT_FALSE(m.visible);
    EXPECT_EQ(scene.getMeshByName("voxel_tool"), nullptr);
    ASSERT_TRUE(m.initialize(40, 40, 20, 0, 0.1f));
    m.setToolPosition({1.0f, 2.0f, 3.0f});
    Mesh* ball = scene.getMeshByName("voxel_tool");
    Mesh* shank = scene.getMeshByName("voxel_tool_cylinder");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(shank, nullptr);
    m.setToolPosition({2.0f, 2.0f, 3.0f});
    // The same pointer shows that a move reuses the mesh instead of adding another under that
    // name.
    EXPECT_EQ(scene.getMeshByName("voxel_tool"), ball);
    m.setVisible(false);
    EXPECT_FALSE(ball->visibility());
    EXPECT_FALSE(shank->visibility());
}

// The kernels on the OpenCL device (PoCL here) against their processor
// twins, on tiny stocks: cells and bricks, the pool count, the surface
// points as sets and the depth images agree.
#include "geometry/gpu/ClProgramCache.h"
#include "simulation/prototypes/VoxelDeviceCl.h"
#include "simulation/prototypes/VoxelDeviceCpu.h"
#include "tests/simulation/prototypes/VoxelTestSupport.h"
#include "tests/support/OpenClDevice.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using namespace voxel;
using namespace voxel::test;

namespace {

class VoxelKernelsOcl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cl = VoxelDeviceCl::create(0);
        if (!cl)
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
    }

    // Both devices over the same stock and tool.
    void upload(const VoxelNode& node, const HostToolModel& tool)
    {
        ASSERT_TRUE(cl->upload(buffersOf(node, tool)));
        ASSERT_TRUE(cpu.upload(buffersOf(node, tool)));
    }

    void cutBoth(const ToolModel& t, float scale)
    {
        const HostToolModel h = hostTool(t);
        ASSERT_TRUE(cl->writeTool(h));
        ASSERT_TRUE(cpu.writeTool(h));
        ASSERT_TRUE(cl->intersection(scale));
        ASSERT_TRUE(cpu.intersection(scale));
    }

    void expectSameGrid()
    {
        EXPECT_EQ(cl->readPoolCount(), cpu.readPoolCount());
        EXPECT_EQ(cellStates(cl->readCells(), cl->readPool()),
                  cellStates(cpu.readCells(), cpu.readPool()));
    }

    std::unique_ptr<VoxelDeviceCl> cl;
    VoxelDeviceCpu cpu;
};

} // namespace

TEST_F(VoxelKernelsOcl, CutsEqualTheTwins)
{
    // 40 x 24 x 20 voxels: 3 x 2 x 2 cells, all on the skin.
    VoxelNode node(40, 24, 20);
    const HostToolModel start = hostTool(ballTool({-100.0f, -100.0f, -100.0f}));
    upload(node, start);
    const float scale = 0.1f;
    const glm::vec3 path[] = {
        {0.7f, 0.9f, 1.4f}, {1.9f, 1.1f, 1.2f}, {3.3f, 1.7f, 1.9f}, {2.2f, 0.4f, 0.6f}};
    for (const glm::vec3& p : path) {
        cutBoth(ballTool(p, 1.0f), scale);
        expectSameGrid();
    }
    // A tilted tool.
    cutBoth(ballTool({1.6f, 1.2f, 0.8f}, 1.0f, 10.0f, glm::vec3(0.3f, -0.2f, 1.0f)), scale);
    expectSameGrid();
    // Several positions in one launch.
    const std::vector<ToolModel> tools{ballTool({0.4f, 2.0f, 1.6f}), ballTool({3.0f, 0.3f, 0.2f})};
    ASSERT_TRUE(cl->intersectionMultiple(scale, tools));
    ASSERT_TRUE(cpu.intersectionMultiple(scale, tools));
    expectSameGrid();
    // Surface points, as sets (the device appends in any order).
    for (bool coarse : {true, false}) {
        const int n = cl->generateSpheres(coarse, scale);
        ASSERT_EQ(n, cpu.generateSpheres(coarse, scale)) << coarse;
        EXPECT_EQ(sphereSet(cl->readSpheres(n)), sphereSet(cpu.readSpheres(n))) << coarse;
    }
    // Depth images of the fine points.
    const int n = cpu.generateSpheres(false, scale);
    ASSERT_EQ(cl->generateSpheres(false, scale), n);
    const glm::mat4 view =
        glm::lookAt(glm::vec3(2.0f, 1.2f, 6.0f), glm::vec3(2.0f, 1.2f, 1.0f), glm::vec3(0, 1, 0));
    const glm::mat4 m = glm::perspective(0.9f, 1.0f, 0.5f, 20.0f) * view;
    std::vector<float> a, b;
    ASSERT_TRUE(cl->depthImage(&m[0][0], n, 48, 40, a));
    ASSERT_TRUE(cpu.depthImage(&m[0][0], n, 48, 40, b));
    ASSERT_EQ(a.size(), b.size());
    int covered = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-6f) << i;
        covered += b[i] != 0.0f ? 1 : 0;
    }
    EXPECT_GT(covered, 0);
}

TEST_F(VoxelKernelsOcl, CompactionAndFullPoolEqualTheTwins)
{
    // 64 x 16 x 16 voxels: four cells in a row, a pool of four.
    VoxelNode node(64, 16, 16);
    // Free the entries of cells 1 and 2 so the used range has holes.
    node.pool->entries[1].binded_cell = -1;
    node.pool->entries[2].binded_cell = -1;
    node.cells[1].subcell_index = -1;
    node.cells[2].subcell_index = -1;
    upload(node, hostTool(ballTool({-100.0f, -100.0f, -100.0f})));
    ASSERT_TRUE(cl->assemble());
    ASSERT_TRUE(cpu.assemble());
    EXPECT_EQ(cl->readPoolCount(), 2);
    expectSameGrid();
    // Cells 1 and 2 ask for bricks again; the pool has two free entries.
    cutBoth(ballTool({2.4f, 0.8f, 0.8f}, 1.0f), 0.1f);
    expectSameGrid();
    EXPECT_EQ(cl->readPoolCount(), 4);
}

TEST(KernelBuildCache, AVoxelPipelineAfterTheFirstBuildsNothing)
{
    const std::unique_ptr<VoxelDeviceCl> first = VoxelDeviceCl::create(0);
    if (!first)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
    // The process's program cache built it (nothing else here builds).
    const std::size_t builds = ClProgramCache::shared().buildCount();
    EXPECT_GE(builds, 1u);
    const std::unique_ptr<VoxelDeviceCl> second = VoxelDeviceCl::create(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ClProgramCache::shared().buildCount(), builds);
    // Each keeps its own queue, kernels and buffers on the shared program.
    VoxelNode node(8, 8, 8);
    const HostToolModel tool = hostTool(ballTool({-100.0f, -100.0f, -100.0f}));
    EXPECT_TRUE(second->upload(buffersOf(node, tool)));
    EXPECT_TRUE(first->upload(buffersOf(node, tool)));
}

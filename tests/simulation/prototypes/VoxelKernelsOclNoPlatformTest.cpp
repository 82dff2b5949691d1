// With OCL_ICD_VENDORS pointing at an empty folder the loader finds no
// platform: the pipeline says so and cuts on the processor. Its own
// program, so that no earlier OpenCL call has loaded the real platforms.
#include "simulation/prototypes/OCLPipeline.h"
#include "simulation/prototypes/VoxelDeviceCpu.h"
#include "simulation/prototypes/VoxelKernelsCpu.h"
#include "tests/simulation/prototypes/VoxelTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

using namespace voxel;
using namespace voxel::test;

TEST(VoxelKernelsOclNoPlatform, EmptyVendorFolderGivesTheMessageAndProcessorResults)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ::setenv("OCL_ICD_VENDORS", empty.path().toUtf8().constData(), 1);
    testing::internal::CaptureStderr();
    OCLPipeline pipeline(0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("No OpenCL platforms found.\n"), std::string::npos) << said;
    EXPECT_FALSE(pipeline.onDevice());

    VoxelNode node(32, 32, 16);
    HostToolModel tool = hostTool(ballTool({1.6f, 1.6f, 1.2f}));
    pipeline.scale = 0.1f;
    pipeline.setData(node.cells, &tool, node.pool.get(), node.pool->capacity(), node.spheres.data(),
                     nullptr, node.sphereCapacity);
    pipeline.run(false);
    // The same steps straight on the twins.
    std::vector<Cell> cells = node.cells;
    std::vector<MapCellPool> pool = node.pool->entries;
    int used = node.pool->top;
    cellIntersection(cells, 0.1f, tool.model, {pool.data(), static_cast<int>(pool.size()), &used});
    std::vector<Sphere> spheres(static_cast<std::size_t>(node.sphereCapacity));
    int count = 0;
    generateSpheres(false, cells, pool.data(), 0.1f, spheres.data(), node.sphereCapacity, count);
    EXPECT_EQ(pipeline.device().readPoolCount(), used);
    EXPECT_EQ(cellStates(pipeline.device().readCells(), pipeline.device().readPool()),
              cellStates(cells, pool));
    EXPECT_EQ(pipeline.sphereCount, count);
    spheres.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(sphereSet(pipeline.device().readSpheres(count)), sphereSet(spheres));
    EXPECT_GT(count, 0);
}

// With OCL_ICD_VENDORS pointing at an empty folder the loader finds no
// platform: the batch says so and the maps come from the processor. Its own
// program, so that no earlier OpenCL call has loaded the real platforms.
#include "cutsim/ToolMapsOpenCL.h"
#include "libcutsim/src/ToolMaps.h"
#include "tests/libcutsim/ToolMapOclSupport.h"

#include <QTemporaryDir>

TEST(ToolMapOclNoPlatform, EmptyIcdFolderFallsBackToTheProcessor)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    cutsim::test::ScopedEnv vendors("OCL_ICD_VENDORS", empty.path().toUtf8().constData());
    cutsim::test::ScopedEnv cpu("TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE", nullptr);
    std::vector<cutsim::DexelMap> maps(2);
    cutsim::OpenCLBatchStats stats;
    cutsim::test::ClogCapture log;
    EXPECT_FALSE(cutsim::BuildDexelMapsOpenCL({2, 2}, {0, 10}, 24, 0.5f, {0, 90}, maps, stats,
                                              false, nullptr));
    EXPECT_EQ(stats.message, "no OpenCL platform found.");
    EXPECT_FALSE(stats.deviceFound);
    EXPECT_TRUE(maps.empty());
    EXPECT_EQ(log.text(), "");

    // What a caller does next: the same maps on the processor.
    for (float axisY : {0.0f, 1.0f}) {
        cutsim::Tool tool;
        cutsim::BuildToolMap(tool, {2, 2}, {0, 10}, 24, 0.5f, {0, axisY, 1.0f - axisY});
        EXPECT_GT(tool.map.dexels.size(), 0u);
        EXPECT_NEAR(tool.zMax - tool.zMin, axisY == 0.0f ? 10.0f : 4.0f, 0.1f);
    }
}

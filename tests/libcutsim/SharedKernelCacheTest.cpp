// Runs of a program that mills with libcutsim, sharing one kernel cache
// folder: a run's build waits while another process builds into the
// folder, then goes on; several runs building the tool-map program into
// one empty folder at the same moment all build their maps on the device.
#include "cutsim/ToolMapsOpenCL.h"
#include "libcutsim/src/KernelCacheTurn.h"
#include "tests/libcutsim/ToolMapOclSupport.h"
#include "tests/support/OpenClDevice.h"
#include "tests/support/ProgramRuns.h"
#include "tests/support/WaitFor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const kToolMapRunRequest = "BRENWICK_TEST_SHARED_TOOL_MAP_CACHE_RUN";
constexpr int kToolMapRuns = 8;

bool buildTwoMaps(cutsim::OpenCLBatchStats& stats)
{
    cutsim::test::ScopedEnv cpu("TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE", nullptr);
    std::vector<cutsim::DexelMap> maps;
    return cutsim::BuildDexelMapsOpenCL({1.0f, 1.0f}, {0.0f, 6.0f}, 24, 0.25f, {0.0f, 90.0f}, maps,
                                        stats, false, nullptr);
}

} // namespace

// Run by the test below as a process of its own.
TEST(SharedKernelCacheRun, BuildsToolMapsOnTheDevice)
{
    if (std::getenv(kToolMapRunRequest) == nullptr)
        GTEST_SKIP() << "only run as a child of ToolMapRunsOnOneFolderAtOnceAllSucceed";
    cutsim::OpenCLBatchStats stats;
    EXPECT_TRUE(buildTwoMaps(stats)) << stats.message;
    EXPECT_EQ(stats.mapsBuilt, 2);
}

TEST(SharedKernelCache, ToolMapRunsOnOneFolderAtOnceAllSucceed)
{
    {
        cutsim::OpenCLBatchStats stats;
        if (!buildTwoMaps(stats) && !stats.deviceFound)
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<pid_t> runs;
    for (int k = 0; k < kToolMapRuns; ++k) {
        runs.push_back(brenwick::test::startThisProgramAgain(
            "SharedKernelCacheRun.BuildsToolMapsOnTheDevice",
            {{"POCL_CACHE_DIR", folder.path().toStdString()}, {kToolMapRunRequest, "1"}}));
        ASSERT_GT(runs.back(), 0) << k;
    }
    for (size_t k = 0; k < runs.size(); ++k)
        EXPECT_EQ(brenwick::test::howTheRunEnded(runs[k]), "") << "run " << k;
}

TEST(SharedKernelCache, AToolMapBuildWaitsItsTurnOnTheFolder)
{
    {
        cutsim::OpenCLBatchStats stats;
        if (!buildTwoMaps(stats) && !stats.deviceFound)
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << stats.message);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString();
    std::optional<cutsim::KernelCacheTurn> building;
    {
        cutsim::test::ScopedEnv cache("POCL_CACHE_DIR", path.c_str());
        building.emplace(); // as another process's build into the folder
    }
    const pid_t run = brenwick::test::startThisProgramAgain(
        "SharedKernelCacheRun.BuildsToolMapsOnTheDevice",
        {{"POCL_CACHE_DIR", path}, {kToolMapRunRequest, "1"}});
    ASSERT_GT(run, 0);
    EXPECT_TRUE(testwait::pollUntil("the run to wait for the folder's build lock",
                                    [&] { return brenwick::test::runWaitsForAFileLock(run); }));
    building.reset();
    EXPECT_EQ(brenwick::test::howTheRunEnded(run), "");
}

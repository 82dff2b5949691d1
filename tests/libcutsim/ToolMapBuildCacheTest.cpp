// The tool-map program is built once a process: a second batch reuses the
// first one's build (counted by the program store) and gives the same map
// bytes; batches from several threads at once share one build.
#include "cutsim/ToolMapsOpenCL.h"
#include "libcutsim/src/ClProgramStore.h"
#include "tests/libcutsim/ToolMapOclSupport.h"
#include "tests/support/OpenClDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using cutsim::ClProgramStore;
using cutsim::DexelMap;
using cutsim::OpenCLBatchStats;
using cutsim::test::ScopedEnv;

namespace {

// Runs the same small batch of tool maps several times in one process and compares both the map
// bytes and the build count of the shared program store. The first batch sets the reference maps
// and the count; a second batch and then four at once on threads of their own must leave both
// unchanged. Each batch owns its maps and stats, so the threads share nothing but the store.
struct CacheBatch
{
    std::vector<DexelMap> maps;
    OpenCLBatchStats stats;
    bool ok = false;
};

// The profile starts and ends at radius 0, and three angles are asked for, so a batch should give
// three maps. A failure is kept in ok and stats for the caller to report.
CacheBatch runCacheBatch()
{
    const std::vector<float> xs = {0.0f, 1.5f, 1.5f, 0.75f, 0.0f};
    const std::vector<float> ys = {0.0f, 0.0f, 3.0f, 5.0f, 5.0f};
    CacheBatch b;
    b.ok = cutsim::BuildDexelMapsOpenCL(xs, ys, 24, 0.25f, {0.0f, 45.0f, 90.0f}, b.maps, b.stats,
                                        false, nullptr);
    return b;
}

bool sameMapBytes(const std::vector<DexelMap>& a, const std::vector<DexelMap>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The sizes must agree first, or memcmp could read past the shorter map. It compares whole
        // Dexel records, segments beyond count included, which is stricter than comparing the
        // solids.
        if (a[i].nx != b[i].nx || a[i].ny != b[i].ny || a[i].dexels.size() != b[i].dexels.size())
            return false;
        if (std::memcmp(a[i].dexels.data(), b[i].dexels.data(),
                        a[i].dexels.size() * sizeof(cutsim::Dexel)) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(KernelBuildCache, ToolMapProgramBuiltOnceAcrossBatches)
{
    ScopedEnv cpu("TOVRIN_DEXEL_FORCE_CPU_TOOL_CACHE", nullptr);
    const CacheBatch first = runCacheBatch();
    if (!first.stats.deviceFound)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device: " << first.stats.message);
    ASSERT_TRUE(first.ok) << first.stats.message;
    // Other tests in the process may have built programs already, so only a lower bound holds here
    // and later counts are compared with this one.
    const std::size_t builds = ClProgramStore::shared().buildCount();
    EXPECT_GE(builds, 1u);

    const CacheBatch second = runCacheBatch();
    ASSERT_TRUE(second.ok) << second.stats.message;
    EXPECT_EQ(ClProgramStore::shared().buildCount(), builds);
    EXPECT_TRUE(sameMapBytes(first.maps, second.maps));

    // Sized before the threads start, because each holds a reference to its element and growing
    // the vector would move them.
    std::vector<CacheBatch> parallel(4);
    std::vector<std::thread> threads;
    for (CacheBatch& b : parallel)
        threads.emplace_back([&b] { b = runCacheBatch(); });
    // All threads are joined before the first ASSERT, since leaving the test with a joinable
    // std::thread would terminate the process.
    for (std::thread& t : threads)
        t.join();
    for (const CacheBatch& b : parallel) {
        ASSERT_TRUE(b.ok) << b.stats.message;
        EXPECT_TRUE(sameMapBytes(first.maps, b.maps));
    }
    EXPECT_EQ(ClProgramStore::shared().buildCount(), builds);
}

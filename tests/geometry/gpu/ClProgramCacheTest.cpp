// Programs built once a process and device: the cache's own rules on a
// private cache (one build per device, sources and options; a failed build
// kept out; threads share one build), and two trees of the ray queries
// sharing the process's build with byte-identical depth maps.
#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/BvhDiagnostics.h"
#include "geometry/gpu/ComputeDeviceChoice.h"
#include "tests/geometry/BvhTestMeshes.h"
#include "tests/support/OpenClDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Checks that a program cache compiles once for each combination of device, source text and
// options, and hands out the same program after that. The tests tell a real compile from a reuse
// by builtNow on the result and buildCount on the cache. A result's program and context references
// belong to the caller, so the private-cache tests give them back through dropReferences. Those
// tests use a ClProgramCache of their own so their counts start at zero, while the last one reads
// the shared cache that the ray queries build through.
const char* const kAddOne = "__kernel void add_one(__global int* v) { v[get_global_id(0)] += 1; }";

cl_device_id computeDevice()
{
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    // The platform is wanted only by the call; a null result tells the test that there is no
    // device to build for.
    return findComputeDevice(platform, device) ? device : nullptr;
}

void dropReferences(const ClBuiltProgram& built)
{
    // The failed-build test passes its result here too, so each handle is checked by itself
    // instead of relying on ok().
    if (built.program)
        clReleaseProgram(built.program);
    if (built.context)
        clReleaseContext(built.context);
}

} // namespace

TEST(KernelBuildCache, OneBuildPerDeviceSourceAndOptions)
{
    const cl_device_id device = computeDevice();
    if (!device)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
    ClProgramCache cache;
    const ClBuiltProgram first = cache.program(device, {kAddOne});
    ASSERT_TRUE(first.ok()) << first.log;
    EXPECT_TRUE(first.builtNow);
    const ClBuiltProgram again = cache.program(device, {kAddOne});
    // The same text in two pieces is the same program.
    const std::string text(kAddOne);
    // The cut after 20 characters falls inside the name add_one ("add_on" and "e"), so the pieces
    // match the first text only if they are joined with nothing between them.
    const ClBuiltProgram pieces = cache.program(device, {text.substr(0, 20), text.substr(20)});
    EXPECT_FALSE(again.builtNow);
    EXPECT_FALSE(pieces.builtNow);
    EXPECT_EQ(again.program, first.program);
    EXPECT_EQ(pieces.program, first.program);
    EXPECT_EQ(again.context, first.context);
    EXPECT_EQ(cache.buildCount(), 1u);

    // Options are part of what identifies a program, but not of what identifies a context: a
    // second build appears, in the same context.
    const ClBuiltProgram relaxed = cache.program(device, {kAddOne}, "-cl-fast-relaxed-math");
    ASSERT_TRUE(relaxed.ok());
    EXPECT_NE(relaxed.program, first.program);
    EXPECT_EQ(relaxed.context, first.context);
    EXPECT_EQ(cache.buildCount(), 2u);

    // The caller's references are its own: dropping them keeps the cache's.
    for (const ClBuiltProgram* b : {&first, &again, &pieces, &relaxed})
        dropReferences(*b);
    const ClBuiltProgram later = cache.program(device, {kAddOne});
    cl_uint references = 0;
    ASSERT_EQ(clGetProgramInfo(later.program, CL_PROGRAM_REFERENCE_COUNT, sizeof(references),
                               &references, nullptr),
              CL_SUCCESS);
    // One reference is the cache's and one is held by `later`. The four results dropped above must
    // leave no trace in this count.
    EXPECT_EQ(references, 2u);
    dropReferences(later);
    EXPECT_EQ(cache.buildCount(), 2u);
}

TEST(KernelBuildCache, AFailedBuildIsReportedEachTimeAndNotKept)
{
    const cl_device_id device = computeDevice();
    if (!device)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
    ClProgramCache cache;
    // The count has to go 1, then 2. A cache that remembered the failure would stay at 1 and
    // report builtNow as false in the second round.
    for (int round = 1; round <= 2; ++round) {
        const ClBuiltProgram broken = cache.program(device, {"__kernel void f( { nonsense }"});
        EXPECT_FALSE(broken.ok());
        EXPECT_TRUE(broken.builtNow);
        ASSERT_NE(broken.failedStep, nullptr);
        EXPECT_STREQ(broken.failedStep, "clBuildProgram");
        EXPECT_NE(broken.status, CL_SUCCESS);
        // More than one character, so a log holding nothing but a terminator or a line break does
        // not pass.
        EXPECT_GT(broken.log.size(), 1u);
        EXPECT_EQ(cache.buildCount(), std::size_t(round));
        dropReferences(broken);
    }
}

TEST(KernelBuildCache, ThreadsAskingTogetherShareOneBuild)
{
    const cl_device_id device = computeDevice();
    if (!device)
        BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
    ClProgramCache cache;
    // All eight slots exist before the first thread starts, because each thread writes through a
    // reference to its own slot and growing the vector would move them.
    std::vector<ClBuiltProgram> got(8);
    std::vector<std::thread> threads;
    for (ClBuiltProgram& slot : got)
        threads.emplace_back([&cache, &slot, device] { slot = cache.program(device, {kAddOne}); });
    for (std::thread& t : threads)
        t.join();
    // The slots and the count are read only after every join, when no thread can still be writing.
    EXPECT_EQ(cache.buildCount(), 1u);
    int built = 0;
    for (const ClBuiltProgram& b : got) {
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(b.program, got.front().program);
        // Adds 1 for the caller whose request did the compile; the other seven must see false.
        built += b.builtNow;
        dropReferences(b);
    }
    EXPECT_EQ(built, 1);
}

TEST(KernelBuildCache, TwoTreesShareTheQueryBuild)
{
    std::vector<float> maps[2];
    std::size_t buildsAfter[2] = {0, 0};
    // Each tree is destroyed at the end of its round, so the second can only find the build in the
    // shared cache, not in a living first tree.
    for (int run = 0; run < 2; ++run) {
        BVHImp::BVH tree(geometry_test::bumpySurface(40, 20.0f));
        tree.initGPU();
        if (!tree.hasGPU())
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL device");
        maps[run].assign(64 * 48, 0.0f);
        ASSERT_TRUE(tree.IntersectGPUDepthMap(64, 48, maps[run].data()));
        buildsAfter[run] = ClProgramCache::shared().buildCount();
    }
    // The first count has only a lower bound, since anything else built through the shared cache
    // in this process adds to it; the equality below is the real check.
    EXPECT_GE(buildsAfter[0], 1u);
    EXPECT_EQ(buildsAfter[1], buildsAfter[0]);
    EXPECT_EQ(std::memcmp(maps[0].data(), maps[1].data(), maps[0].size() * sizeof(float)), 0);
}

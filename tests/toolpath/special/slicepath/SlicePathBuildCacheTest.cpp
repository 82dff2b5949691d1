// The slice-path programs are built once a process: a second height map
// and a second knife-search set build nothing, and the maps are the same
// bytes.
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SlicePathOpenCL.h"

#include "geometry/gpu/ClProgramCache.h"
#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace slicetest;

TEST(KernelBuildCache, SlicePathProgramsAreBuiltOnce)
{
    const std::vector<Triangle_CL> relief = roughRelief(8);
    const std::vector<Point_CL> points = pointGrid(-1.013f, 0.137f, 60);
    const std::vector<float> first = heightMapOpenCL(points, relief);
    {
        SlicePathOclSet set;
        set.open(50, 80, 1.0f);
    }
    const std::size_t builds = ClProgramCache::shared().buildCount();
    EXPECT_GE(builds, 2u);

    const std::vector<float> second = heightMapOpenCL(points, relief);
    SlicePathOclSet set;
    set.open(50, 80, 1.0f);
    ASSERT_NE(set.calcKernel, nullptr);
    ASSERT_NE(set.aabbKernel, nullptr);
    EXPECT_EQ(ClProgramCache::shared().buildCount(), builds);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

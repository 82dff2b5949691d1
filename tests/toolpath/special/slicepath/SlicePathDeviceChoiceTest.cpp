// On a processor OpenCL device (PoCL) the generator's height map runs on
// its processor twin, hundreds of times faster there: no program is built,
// nothing is reported, and the heights are the twin's own. On a graphics
// device the kernel still runs.
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include "geometry/gpu/ClProgramCache.h"
#include "geometry/gpu/ComputeDeviceChoice.h"

#include <gtest/gtest.h>

using namespace slicetest;

TEST(SlicePathDeviceChoice, AProcessorDeviceMapsOnTheTwinAndBuildsNoProgram)
{
    if (!computeDeviceIsProcessor())
        GTEST_SKIP() << "the compute device here is not a processor device";
    const std::size_t builds = ClProgramCache::shared().buildCount();

    const std::vector<Triangle_CL> relief = roughRelief(12);
    const std::vector<Point_CL> points = pointGrid(-0.51f, 0.25f, 30);
    std::vector<float> expected = heightMapTwin(points, relief);
    finishHeightMap(expected, 0.5f);
    SlicePathGenerator generator;
    testing::internal::CaptureStderr();
    EXPECT_EQ(generator.generateHeightMap(points, relief, 0.5f), expected);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ClProgramCache::shared().buildCount(), builds);
}

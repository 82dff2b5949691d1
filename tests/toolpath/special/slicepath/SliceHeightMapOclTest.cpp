// The height-map kernel on PoCL against its processor twin.
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace slicetest;

TEST(SliceHeightMapOcl, TheDeviceEqualsTheProcessorTwin)
{
    // Points off the grid lines, some beyond the relief, one under nothing.
    const std::vector<Triangle_CL> relief = roughRelief(12);
    const std::vector<Point_CL> points = pointGrid(-1.013f, 0.137f, 110);
    const std::vector<float> device = heightMapOpenCL(points, relief);
    const std::vector<float> twin = heightMapTwin(points, relief);
    ASSERT_EQ(device.size(), twin.size());
    int hits = 0;
    for (std::size_t i = 0; i < twin.size(); ++i) {
        EXPECT_NEAR(device[i], twin[i], 1e-4f) << i;
        hits += twin[i] > 0.0f;
    }
    EXPECT_GT(hits, 5000);
    EXPECT_LT(hits, static_cast<int>(twin.size()));
}

TEST(SliceHeightMapOcl, TheGeneratorsMapOnTheDevice)
{
    // Two flat triangles over one point: the higher counts; a vertical one
    // never; shifted by the lowest z.
    const SlicePathGenerator generator;
    const std::vector<Triangle_CL> triangles{{{0, 0, 2}, {10, 0, 2}, {0, 10, 2}},
                                             {{0, 0, 3}, {10, 0, 3}, {0, 10, 3}},
                                             {{1, 0, 0}, {1, 5, 0}, {1, 0, 50}}};
    testing::internal::CaptureStderr();
    const std::vector<float> heights =
        generator.generateHeightMap({{1, 1, 0}, {20, 20, 0}}, triangles, 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_FLOAT_EQ(heights[0], 2.0f);
    EXPECT_EQ(heights[1], -10000.0f);
}

TEST(SliceHeightMapOcl, ErrorsNameTheStepAndTheCode)
{
    EXPECT_NO_THROW(checkClError(0, "clFinish"));
    try {
        checkClError(-5, "clEnqueueReadBuffer");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "OpenCL error at clEnqueueReadBuffer, code=-5");
    }
}

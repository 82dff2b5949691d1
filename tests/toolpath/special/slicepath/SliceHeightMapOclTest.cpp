// The height-map kernel on PoCL against its processor twin.
#include "toolpath/special/slicepath/SliceHeightMapOcl.h"
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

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

// The device walks each point's cell for its triangles, the twin each
// triangle's cells for their points: the same bits over seeded reliefs,
// with windows inside, across and beyond the relief, points on its grid
// lines and vertices, and points scattered at random (some twice).
TEST(SliceHeightMapOcl, TheDeviceGivesTheTwinsBitsOnEveryFamily)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const int cells = 6 + static_cast<int>(seed) * 3;
        const std::vector<Triangle_CL> relief = roughRelief(cells, seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> across(-2.0f, static_cast<float>(cells) + 2.0f);
        std::vector<Point_CL> scattered;
        for (int i = 0; i < 3000; ++i)
            scattered.push_back({across(random), across(random), 0.0f});
        scattered.push_back(scattered.front());
        const std::vector<std::vector<Point_CL>> families{
            pointGrid(1.37f, 0.011f, 120),                          // a window inside
            pointGrid(static_cast<float>(cells) - 1.5f, 0.05f, 80), // across the edge
            pointGrid(static_cast<float>(cells) + 1.0f, 0.1f, 20),  // beyond it
            pointGrid(0.0f, 0.5f, 2 * cells + 1),                   // on lines and vertices
            scattered};
        for (std::size_t f = 0; f < families.size(); ++f) {
            const std::vector<float> device = heightMapOpenCL(families[f], relief);
            const std::vector<float> twin = heightMapTwin(families[f], relief);
            ASSERT_EQ(device.size(), twin.size());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < twin.size(); ++i)
                differ += std::memcmp(&device[i], &twin[i], sizeof(float)) != 0;
            EXPECT_EQ(differ, 0u) << "seed " << seed << ", family " << f;
        }
    }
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

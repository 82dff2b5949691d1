// Without any OpenCL platform the slice height map comes from the
// processor twin, with the same values, and one line says why.
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace slicetest;

namespace {

// Runs during static initialisation, before main and any OpenCL call.
const bool emptyIcdFolder = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();

} // namespace

TEST(SliceHeightMapNoOcl, ProcessorValuesAndOneLoggedError)
{
    ASSERT_TRUE(emptyIcdFolder);
    const std::vector<Triangle_CL> relief = roughRelief(6);
    const std::vector<Point_CL> points = pointGrid(-0.51f, 0.25f, 30);
    std::vector<float> expected = heightMapTwin(points, relief);
    finishHeightMap(expected, 0.5f);
    testing::internal::CaptureStderr();
    const std::vector<float> heights = SlicePathGenerator().generateHeightMap(points, relief, 0.5f);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(heights, expected);
    EXPECT_NE(errors.find("OpenCL error at clGetPlatformIDs"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

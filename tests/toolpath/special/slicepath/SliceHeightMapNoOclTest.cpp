// Without any OpenCL platform the slice height map comes from the
// processor twin, with the same values, and one line says why.
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"
#include "toolpath/special/slicepath/SlicePathOpenCL.h"

#include "tests/toolpath/special/slicepath/SliceContourTestKit.h"
#include "tests/toolpath/special/slicepath/SliceReliefKit.h"

#include "toolpath/engine/ContourParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace slicetest;

namespace {

// Runs during static initialisation, before main and any OpenCL call.
const bool emptyIcdFolder = [] {
    // The OpenCL loader looks for its drivers in the folder named by this variable, so an empty
    // one leaves it with no platform. The folder may already exist from an earlier run.
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    // The value only gives the constant something to hold, so that the lambda runs as its
    // initialiser.
    return true;
}();

} // namespace

TEST(SliceHeightMapNoOcl, ProcessorValuesAndOneLoggedError)
{
    ASSERT_TRUE(emptyIcdFolder);
    const std::vector<Triangle_CL> relief = roughRelief(6);
    const std::vector<Point_CL> points = pointGrid(-0.51f, 0.25f, 30);
    // The expected heights are built in the two steps of the processor route, the raw heights
    // first and then the shift, before the capture starts, so the captured text comes from the
    // generator alone.
    std::vector<float> expected = heightMapTwin(points, relief);
    finishHeightMap(expected, 0.5f);
    testing::internal::CaptureStderr();
    const std::vector<float> heights = SlicePathGenerator().generateHeightMap(points, relief, 0.5f);
    const std::string errors = testing::internal::GetCapturedStderr();
    // Compared exactly, since the fallback must give the twin's own values and not merely close
    // ones.
    EXPECT_EQ(heights, expected);
    EXPECT_NE(errors.find("OpenCL error at clGetPlatformIDs"), std::string::npos) << errors;
    // One line break means one logged line: the failure is reported once, not for each point.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(SliceHeightMapNoOcl, TheKnifeSearchFallsBackToItsTwins)
{
    ASSERT_TRUE(emptyIcdFolder);
    SlicePathGenerator generator;
    ContourParam param;
    param.toolType = 1;
    param.toolRadius = 1.0f;
    const std::vector<Triangle_CL> relief = roughRelief(12);
    std::vector<Triangle> layer;
    // The generator takes its layers as Triangle, which carries its own height range, so zMin and
    // zMax are filled in here from the three corners.
    for (const Triangle_CL& t : relief) {
        Triangle s;
        s.vertices[0] = {t.a.x, t.a.y, t.a.z};
        s.vertices[1] = {t.b.x, t.b.y, t.b.z};
        s.vertices[2] = {t.c.x, t.c.y, t.c.z};
        s.zMin = std::min({t.a.z, t.b.z, t.c.z});
        s.zMax = std::max({t.a.z, t.b.z, t.c.z});
        layer.push_back(s);
    }
    // The whole relief goes in as a single layer, to go with the single outline searched below.
    generator.setSliceTriangles({layer});
    testing::internal::CaptureStderr();
    const std::vector<struct Contour> found =
        generator.generateSlicePath({rectangle(2.3f, 3.1f, 9.7f, 8.4f, false, 4.2f)}, param);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Knife search on the processor: OpenCL error at clGetPlatformIDs"),
              std::string::npos)
        << errors;
    // The reason for falling back is logged once for the whole search.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    ASSERT_EQ(found.size(), 1u);
    // The message alone would not prove that the fallback worked; the contour must also have
    // points.
    EXPECT_FALSE(found[0].points.empty());
}

TEST(SliceHeightMapNoOcl, TheOpenClSetFailsWithItsStepAndHoldsNothing)
{
    ASSERT_TRUE(emptyIcdFolder);
    SlicePathOclSet set;
    try {
        set.open(200, 500, 1.0f);
        // FAIL leaves the test at once, so the handle checks below run only after open has thrown.
        FAIL() << "opened without a platform";
    } catch (const std::runtime_error& error) {
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix and leaves the error number open.
        EXPECT_EQ(std::string(error.what()).rfind("OpenCL error at clGetPlatformIDs, code=", 0), 0u)
            << error.what();
    }
    // A failed open must leave each of these handles null, so the same set can be released without
    // touching anything that was never created.
    EXPECT_EQ(set.context, nullptr);
    EXPECT_EQ(set.queue, nullptr);
    EXPECT_EQ(set.program, nullptr);
    EXPECT_EQ(set.points, nullptr);
    EXPECT_EQ(set.flags, nullptr);
    set.release(); // nothing left to drop
}

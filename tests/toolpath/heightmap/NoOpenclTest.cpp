// The height-map engine without any OpenCL platform: the ICD loader is
// pointed at an empty vendor folder before the first OpenCL call.
#include "geometry/Bvh.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/ImageMaxFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using fbvh::FBVH;
using fbvh::HeightMap;

namespace {

// Runs the height-map engine with the OpenCL vendor folder empty and checks that results still
// come from the processor. The folder is created and the variable set while this constant is
// initialised, before a test body can make an OpenCL call, and the setting holds for the whole
// process. The tests cover the filters called directly, a path dropped onto a mesh, and the raster
// driver compared with a separately filtered map.
const bool emptyIcdFolder = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();

} // namespace

TEST(HeightmapNoOpencl, FiltersReportNoPlatformAndTheTwinsStandIn)
{
    ASSERT_TRUE(emptyIcdFolder);
    FBVH e;
    e.cellSize = 0.1f;
    e.genKnifeHeightMap(2, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    HeightMap<glm::vec3> in(20, 20);
    for (std::size_t i = 0; i < in.data.size(); ++i)
        in.data[i] = glm::vec3(float(i % 20) * 0.1f, float(i / 20) * 0.1f, 4.0f);
    // A size and height unlike the input's, so a failed call that resized or wrote the output
    // would show.
    HeightMap<glm::vec3> out(3, 1);
    out.data[0].z = 77.0f;

    testing::internal::CaptureStdout();
    const int code = FBVH::runCLTest2(&in, e.knifeHeightMap.get(), out, e.knifeHeight);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(code, -1);
    EXPECT_EQ(out.width, 3); // untouched
    EXPECT_EQ(out.data[0].z, 77.0f);

    // The caller takes the twin: the cutter on the plate, never at 0.
    fbvh::maxHeightFilter(in, *e.knifeHeightMap, out, e.knifeHeight);
    // The filter has resized the 3 x 1 map to the input's 400 cells.
    ASSERT_EQ(out.data.size(), in.data.size());
    for (const glm::vec3& cell : out.data)
        EXPECT_FLOAT_EQ(cell.z, 4.0f);

    std::vector<uint8_t> image(60 * 60 * 3, 9), result;
    testing::internal::CaptureStdout();
    EXPECT_EQ(fbvh::runImageMaxFilter(image, 60, 60, result), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(result.empty());
}

TEST(HeightmapNoOpencl, FootprintQueryCarriesProcessorHeights)
{
    // Two triangles form a flat 18 x 18 square at z = 3; both query points lie well inside it.
    const std::vector<glm::vec3> plate = {{-9, -9, 3}, {9, -9, 3}, {9, 9, 3},
                                          {-9, -9, 3}, {9, 9, 3},  {-9, 9, 3}};
    FBVH e;
    e.cellSize = 0.1f;
    e.safeHeight = 40.0f;
    e.genKnifeHeightMap(0, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    e.meshBvh = std::make_shared<BVHImp::BVH>(plate);
    // Keeps the processor fallback's messages out of the test log; their text is not checked.
    testing::internal::CaptureStderr();
    e.meshBvh->initGPU();
    const auto dropped = e.getSafeHeightPathVertexNew2({{{0, 0, 0}, {1, 2, 0}}});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dropped.at(0), (std::vector<glm::vec3>{{0, 0, 3}, {1, 2, 3}}));
}

TEST(HeightmapNoOpencl, RasterDriverTakesTheTwinsMapWhenTheDeviceGivesNone)
{
    FBVH e;
    e.cellSize = 0.1f;
    e.stepOver = 0.5f;
    e.boundType = 1;
    e.genKnifeHeightMap(2, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    e.heightMap = std::make_unique<HeightMap<glm::vec3>>(20, 20);
    for (std::size_t i = 0; i < e.heightMap->data.size(); ++i) {
        const float x = float(i % 20) * 0.1f;
        // A step along x: columns 0 to 10 stand at 4, columns 11 to 19 at 5.
        e.heightMap->data[i] = glm::vec3(x, float(i / 20) * 0.1f, x > 1.0f ? 5.0f : 4.0f);
    }
    HeightMap<glm::vec3> twin;
    // Filtered from the same map and cutter before the driver runs, as the expected heights.
    fbvh::maxHeightFilter(*e.heightMap, *e.knifeHeightMap, twin, e.knifeHeight);

    testing::internal::CaptureStdout();
    e.genToScene(glm::AABB(), 0, true, 0);
    testing::internal::GetCapturedStdout();
    // Keeps the loop below from passing on an empty or tiny path.
    ASSERT_GT(e.pathVertex.size(), 8u);
    for (const glm::vec4& v : e.pathVertex) {
        // Rounds rather than truncates, since a quotient such as 6.9999 must still give column 7.
        const long column = std::lround(v.x / 0.1f);
        const long row = std::lround(v.y / 0.1f);
        const glm::vec3& cell = twin.data.at(std::size_t(row * 20 + column));
        EXPECT_EQ(v.z, cell.z) << v.x << ", " << v.y;
        EXPECT_GE(v.z, 4.0f); // never the unfiltered zero map
    }
}

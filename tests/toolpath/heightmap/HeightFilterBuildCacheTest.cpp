// The height-map filters build their programs once a process: a second
// run of each filter (the planar footprint filter, the rotary tool map's
// cylinder filter, the image filter) builds nothing and gives the same
// bytes as the first.
#include "geometry/gpu/ClProgramCache.h"
#include "tests/support/OpenClDevice.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/engine/ImageMaxFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using fbvh::FBVH;
using fbvh::HeightMap;

namespace {

// Row 0 is flat, since the sine is multiplied by the row number, and the waves grow towards the
// last row. Cells lie 0.1 apart in x and y.
HeightMap<glm::vec3> wavyMap(int w, int h)
{
    HeightMap<glm::vec3> map(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            map.data[std::size_t(r * w + c)] =
                glm::vec3(float(c) * 0.1f, float(r) * 0.1f, std::sin(float(c) * 0.3f) * float(r));
    return map;
}

// Cell k sits at column k % n and row k / n, both measured from the middle cell n / 2. For n = 7
// the values run from -0.15 (middle column, first row) to 0.6 (corners of the last row), so this
// is not a footprint of one value.
HeightMap<float> bowlKnife(int n)
{
    HeightMap<float> knife(n, n);
    for (int k = 0; k < n * n; ++k)
        knife.data[std::size_t(k)] =
            float((k % n - n / 2) * (k % n - n / 2) + (k / n - n / 2)) * 0.05f;
    return knife;
}

// Runs a filter twice; the builds each run made and whether the two
// outputs hold the same bytes. -1 builds: no platform.
struct TwoRuns
{
    // Both counts keep -1 when the filter reports no platform, and the test below decides on
    // skipping by that sign.
    long firstRunBuilds = -1;
    long secondRunBuilds = -1;
    bool sameBytes = false;
};

// The build counter belongs to the shared cache of the whole process and is not reset here, so it
// is read before, between and after the runs and only the differences count.
TwoRuns runTwice(const std::function<int(std::vector<unsigned char>&)>& filter)
{
    TwoRuns result;
    std::vector<unsigned char> outputs[2];
    testing::internal::CaptureStdout();
    const std::size_t before = ClProgramCache::shared().buildCount();
    const int first = filter(outputs[0]);
    const std::size_t builds = ClProgramCache::shared().buildCount();
    const int second = filter(outputs[1]);
    // The capture ends before the early return below, so the output is not left redirected for
    // later tests.
    testing::internal::GetCapturedStdout();
    if (first == -1)
        return result;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    result.firstRunBuilds = long(builds - before);
    result.secondRunBuilds = long(ClProgramCache::shared().buildCount() - builds);
    // Two empty outputs would compare equal, so an empty first output counts as a mismatch.
    result.sameBytes = !outputs[0].empty() && outputs[0] == outputs[1];
    return result;
}

std::vector<unsigned char> bytesOf(const HeightMap<glm::vec3>& map)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(map.data.data());
    return {begin, begin + map.data.size() * sizeof(glm::vec3)};
}

} // namespace

TEST(KernelBuildCache, EachHeightMapFilterBuildsOnce)
{
    const HeightMap<glm::vec3> map = wavyMap(61, 47);
    const HeightMap<float> knife = bowlKnife(7);
    // The two footprint filters hold references to the map and knife above, so the list must not
    // outlive them.
    const std::vector<std::pair<const char*, std::function<int(std::vector<unsigned char>&)>>>
        filters = {
            {"planar footprint",
             [&](std::vector<unsigned char>& out) {
                 HeightMap<glm::vec3> filtered;
                 const int code = FBVH::runCLTest2(&map, &knife, filtered, 1.0f);
                 out = bytesOf(filtered);
                 return code;
             }},
            {"cylinder footprint",
             [&](std::vector<unsigned char>& out) {
                 HeightMap<glm::vec3> filtered(map.width, map.height);
                 const int code = FBVH::runCLCylinder(&map, &knife, filtered, 1.0f);
                 out = bytesOf(filtered);
                 return code;
             }},
            {"image",
             [](std::vector<unsigned char>& out) {
                 // 64 x 50 pixels of three bytes. The remainder by 251 keeps each value within a
                 // byte.
                 std::vector<uint8_t> pixels(64 * 50 * 3);
                 for (std::size_t i = 0; i < pixels.size(); ++i)
                     pixels[i] = uint8_t((i * 37u) % 251u);
                 std::vector<uint8_t> filtered;
                 const int code = fbvh::runImageMaxFilter(pixels, 64, 50, filtered);
                 out.assign(filtered.begin(), filtered.end());
                 return code;
             }},
        };
    for (const auto& [name, filter] : filters) {
        SCOPED_TRACE(name);
        const TwoRuns runs = runTwice(filter);
        if (runs.secondRunBuilds < 0)
            BRENWICK_NO_OPENCL_DEVICE("no OpenCL platform found");
        // The first run builds unless an earlier one in this process did.
        EXPECT_LE(runs.firstRunBuilds, 1);
        EXPECT_EQ(runs.secondRunBuilds, 0);
        EXPECT_TRUE(runs.sameBytes);
    }
    // Holds even if earlier tests did all the building, because the counter covers the whole
    // process.
    EXPECT_GE(ClProgramCache::shared().buildCount(), 1u);
}

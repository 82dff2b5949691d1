// The cylinder footprint filter on PoCL beside its processor twin: the
// seam wraps, rows do not, cells outside the cutter take no part, and both
// give bitwise-equal maps. Without a platform (the process points the ICD
// loader at an empty vendor folder) the device call reports -1, prints
// nothing and leaves its output alone.
#include "tests/support/OpenClDevice.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using fbvh::FBVH;
using fbvh::HeightMap;

#ifndef CYLINDER_FILTER_SUITE
#define CYLINDER_FILTER_SUITE CylinderFilterOcl
#endif

namespace {

#ifdef BRENWICK_EMPTY_ICD_DIR
[[maybe_unused]] const bool hiddenPlatforms = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
constexpr bool kPlatformsHidden = true;
#else
constexpr bool kPlatformsHidden = false;
#endif

HeightMap<glm::vec3> cylinderOf(int w, int h, float (*depth)(int, int))
{
    HeightMap<glm::vec3> map(w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            map.data[std::size_t(r * w + c)] =
                glm::vec3(float(r) * 0.5f, float(c) * 0.25f, depth(c, r));
    return map;
}

float depthAt(const HeightMap<glm::vec3>& m, int c, int r)
{
    return m.data[std::size_t(r * m.width + c)].z;
}

bool bitwiseEqual(const HeightMap<glm::vec3>& a, const HeightMap<glm::vec3>& b)
{
    return a.width == b.width && a.height == b.height && a.data.size() == b.data.size() &&
           std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(glm::vec3)) == 0;
}

struct BothFiltered
{
    HeightMap<glm::vec3> twin;
    HeightMap<glm::vec3> device;
    int code = 0;
    std::string printed;
};

// The twin's map and the device's (output pre-filled like the callers do:
// zeros of the input's size).
BothFiltered filterBoth(const HeightMap<glm::vec3>& map, const HeightMap<float>& knife, float top)
{
    BothFiltered f;
    fbvh::cylinderFootprintFilter(map, knife, f.twin, top);
    f.device = HeightMap<glm::vec3>(map.width, map.height);
    testing::internal::CaptureStdout();
    f.code = FBVH::runCLCylinder(&map, &knife, f.device, top);
    f.printed = testing::internal::GetCapturedStdout();
    return f;
}

// Device results must equal the twin's bit for bit; without a platform
// the call must say -1, print nothing and leave the zeros.
void expectDeviceAgrees(const BothFiltered& f)
{
    if (kPlatformsHidden) {
        EXPECT_EQ(f.code, -1);
        EXPECT_EQ(f.printed, "");
        for (const glm::vec3& cell : f.device.data)
            ASSERT_EQ(cell, glm::vec3(0.0f));
        return;
    }
    if (f.code == -1)
        BRENWICK_NO_OPENCL_DEVICE(
            "no OpenCL platform found: the device half of this test did not run");
    ASSERT_EQ(f.code, 0);
    EXPECT_THAT(f.printed, testing::EndsWith("Image processing complete.\n"));
    EXPECT_TRUE(bitwiseEqual(f.device, f.twin));
}

HeightMap<float> knifeOf(int w, int h, std::initializer_list<float> cells)
{
    HeightMap<float> knife(w, h);
    std::copy(cells.begin(), cells.end(), knife.data.begin());
    return knife;
}

} // namespace

TEST(CYLINDER_FILTER_SUITE, OneZeroCellReturnsTheDepthsUnchanged)
{
    const auto map = cylinderOf(31, 9, [](int c, int r) { return std::sin(float(c)) + float(r); });
    const BothFiltered f = filterBoth(map, knifeOf(1, 1, {0.0f}), 0.0f);
    EXPECT_TRUE(bitwiseEqual(f.twin, map));
    expectDeviceAgrees(f);
}

TEST(CYLINDER_FILTER_SUITE, FootprintWrapsAcrossTheSeamButNotPastTheEndRows)
{
    // Shallow material (depth 1) only in the last column and the last row.
    const int w = 12;
    const int h = 8;
    const auto map = cylinderOf(w, h, [](int c, int r) { return c == 11 || r == 7 ? 1.0f : 5.0f; });
    // A flat 3 x 3 cutter: every cell inside, value 0.
    const auto knife = knifeOf(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    const BothFiltered f = filterBoth(map, knife, 0.0f);
    // Column 0 sees column 11 across the seam.
    EXPECT_EQ(depthAt(f.twin, 0, 3), 1.0f);
    EXPECT_EQ(depthAt(f.twin, 10, 3), 1.0f);
    EXPECT_EQ(depthAt(f.twin, 5, 3), 5.0f);
    // Row 0 does not see row 7.
    EXPECT_EQ(depthAt(f.twin, 5, 0), 5.0f);
    EXPECT_EQ(depthAt(f.twin, 5, 6), 1.0f);
    // x and y of every cell are copied.
    EXPECT_EQ(f.twin.data[std::size_t(3 * w + 4)].x, map.data[std::size_t(3 * w + 4)].x);
    EXPECT_EQ(f.twin.data[std::size_t(3 * w + 4)].y, map.data[std::size_t(3 * w + 4)].y);
    expectDeviceAgrees(f);
}

TEST(CYLINDER_FILTER_SUITE, CellWithoutMaterialTakesItsNeighboursLessTheirKnifeValues)
{
    const auto map = cylinderOf(9, 5, [](int c, int r) {
        if (c == 4 && r == 2)
            return 100000.0f;
        return c == 5 ? 3.0f : 8.0f;
    });
    // Knife values grow to the right: the right neighbour counts 3 - 0.5.
    const auto knife = knifeOf(3, 1, {0.25f, 0.0f, 0.5f});
    const BothFiltered f = filterBoth(map, knife, 0.75f);
    EXPECT_EQ(depthAt(f.twin, 4, 2), 3.0f - 0.5f + 0.75f);
    // A cell with no material round it stays above the no-surface mark.
    const auto empty = cylinderOf(9, 5, [](int, int) { return 100000.0f; });
    const BothFiltered g = filterBoth(empty, knife, 0.75f);
    EXPECT_GT(depthAt(g.twin, 4, 2), 10000.0f);
    expectDeviceAgrees(f);
    expectDeviceAgrees(g);
}

TEST(CYLINDER_FILTER_SUITE, CellsOutsideTheCutterTakeNoPart)
{
    // Material reaching up to depth 0.5 only under the corners of a 3 x 3
    // footprint whose corners lie outside the cutter.
    const auto map = cylinderOf(10, 10, [](int c, int r) {
        return (c == 3 || c == 5) && (r == 3 || r == 5) ? 0.5f : 6.0f;
    });
    const auto knife = knifeOf(3, 3, {-1, 0, -1, 0, 0, 0, -1, 0, -1});
    const BothFiltered f = filterBoth(map, knife, 0.0f);
    EXPECT_EQ(depthAt(f.twin, 4, 4), 6.0f);
    EXPECT_EQ(depthAt(f.twin, 4, 5), 0.5f); // an edge cell of the cross sees it
    expectDeviceAgrees(f);
}

TEST(CYLINDER_FILTER_SUITE, BallFootprintOnAWavyCylinderMatchesTheTwin)
{
    FBVH e;
    e.cellSize = 0.1f;
    e.genKnifeHeightMap(2, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    const auto map = cylinderOf(157, 41, [](int c, int r) {
        if ((c * 7 + r * 3) % 29 == 0)
            return 100000.0f;
        return 2.0f + std::sin(float(c) * 0.3f) * std::cos(float(r) * 0.2f);
    });
    const BothFiltered f = filterBoth(map, *e.knifeHeightMap, e.knifeHeight);
    expectDeviceAgrees(f);
}

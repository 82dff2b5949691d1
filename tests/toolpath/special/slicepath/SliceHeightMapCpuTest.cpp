// The slice-path height maps on the processor: highest triangle above each
// point, the cutter footprint and the 8-bit BMP writer.
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"
#include "toolpath/special/slicepath/SliceHeightMaps.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"

#include "toolpath/engine/ContourParam.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace {

Triangle_CL flat(float z, float size = 10.0f)
{
    // A right triangle with its corner at the origin: it covers the points with x and y not
    // negative and x + y up to size.
    return {{0, 0, z}, {size, 0, z}, {0, size, z}};
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t word(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    // BMP numbers are little-endian, so the bytes are taken from the last to the first. The cast
    // to uint8_t stops a char above 127 from being sign-extended into the higher bits. The caller
    // checks the length first, as nothing here does.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

TEST(SliceHeightMapCpu, TheHighestTriangleAboveEachPoint)
{
    const SlicePathGenerator generator;
    // A slope z = 1 + x / 10 over a flat triangle at z 1.5; a vertical
    // triangle at x 1 that would stand highest; a point outside both.
    const Triangle_CL slope{{0, 0, 1}, {10, 0, 2}, {0, 10, 1}};
    // Above (1, 1) this triangle reaches z 40, but seen from above it is only a line, so it must
    // not count.
    const Triangle_CL vertical{{1, 0, 0}, {1, 5, 0}, {1, 0, 50}};
    const std::vector<Point_CL> points{{1, 1, 0}, {8, 1, 0}, {20, 20, 0}};
    const std::vector<float> heights =
        generator.generateHeightMap(points, {flat(1.5f), slope, vertical}, 0.0f);
    ASSERT_EQ(heights.size(), 3u);
    // At x 1 the slope is only 1.1 high, so the flat triangle wins with 1.5; at x 8 the slope is
    // 1.8 and wins.
    EXPECT_FLOAT_EQ(heights[0], 1.5f);
    EXPECT_NEAR(heights[1], 1.8f, 1e-5f);
    EXPECT_EQ(heights[2], -10000.0f);
    // The shift moves every height that was found.
    const std::vector<float> shifted =
        generator.generateHeightMap(points, {flat(1.5f), slope}, 6.0f);
    // The shift is subtracted: 1.5 - 6 = -4.5. The marker for a point with nothing above it stays
    // at -10000, so it can still be recognised.
    EXPECT_FLOAT_EQ(shifted[0], -4.5f);
    EXPECT_EQ(shifted[2], -10000.0f);
    EXPECT_TRUE(generator.generateHeightMap({}, {slope}, 0.0f).empty());
    // No triangles gives an empty list, not a list of markers, so a caller can't count on one
    // height per point.
    EXPECT_TRUE(generator.generateHeightMap(points, {}, 0.0f).empty());
}

TEST(SliceHeightMapCpu, ATopAtOrBelowZeroFindsNothing)
{
    const SlicePathGenerator generator;
    const std::vector<Point_CL> points{{1, 1, 0}, {2, 2, 0}};
    // A top at 0 or below gives the same marker as no triangle at all, so a relief has to lie
    // above zero to be seen.
    for (const float z : {0.0f, -3.0f}) {
        const std::vector<float> heights = generator.generateHeightMap(points, {flat(z)}, 0.0f);
        EXPECT_EQ(heights, std::vector<float>(2, -10000.0f)) << z;
    }
}

TEST(SliceHeightMapCpu, TheCellWalkEqualsTestingEveryPair)
{
    // A rough relief over an irregular grid of points, some outside it.
    std::mt19937 random(7);
    // Heights start at 0.1 because a surface at or below zero would not be found.
    std::uniform_real_distribution<float> height(0.1f, 5.0f), jitter(-0.3f, 0.3f);
    std::vector<Triangle_CL> triangles;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const float x = static_cast<float>(i), y = static_cast<float>(j);
            const Point_CL a{x, y, height(random)}, b{x + 1, y, height(random)},
                c{x + 1, y + 1, height(random)}, d{x, y + 1, height(random)};
            triangles.push_back({a, b, c});
            triangles.push_back({a, c, d});
        }
    // The points run from about -2 to 22 on both axes while the relief covers 0 to 20, so the walk
    // also meets points beyond its edges.
    std::vector<Point_CL> points;
    for (int k = 0; k < 3000; ++k)
        points.push_back({static_cast<float>(k % 60) * 0.4f - 2.0f + jitter(random),
                          static_cast<float>(k / 60) * 0.5f - 2.0f + jitter(random), 0.0f});
    const std::vector<float> walked = heightMapTwin(points, triangles);
    std::vector<float> everyPair(points.size(), 0.0f);
    for (std::size_t p = 0; p < points.size(); ++p)
        for (const Triangle_CL& t : triangles)
            raiseHeightTwin(points[p], t, everyPair[p]);
    // Exact equality is intended: both sides start from zero and must end on the same highest
    // value, so a triangle missed by the walk shows up.
    EXPECT_EQ(walked, everyPair);
}

TEST(SliceHeightMapCpu, TheFootprintOfTheCutter)
{
    const SlicePathGenerator generator;
    ContourParam param;
    param.toolRadius = 1.0f;
    const std::vector<glm::vec3> footprint = generator.generateKniefHeightMap(param, 0.05f);
    // Radius 1 at step 0.05 gives 41 samples a side, from -1 to 1, with x running fastest. The
    // centre is therefore index 20 * 41 + 20 = 840, and the corners, further from the axis than
    // the radius, hold 10000.
    ASSERT_EQ(footprint.size(), 41u * 41u);
    for (const std::size_t corner : {0u, 40u, 1640u, 1680u})
        EXPECT_EQ(footprint[corner].z, 10000.0f) << corner;
    EXPECT_EQ(footprint[840], glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(footprint[1].x, -0.95f);
    EXPECT_FLOAT_EQ(footprint[41].y, -0.95f);
    EXPECT_TRUE(generator.generateKniefHeightMap(param, 0.0f).empty());
    EXPECT_TRUE(generator.generateKniefHeightMap(param, -1.0f).empty());
}

TEST(SliceHeightMapCpu, BmpLayout)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("map.bmp").toStdString();
    // Two rows of three: row 0 (0, 1, noData) at the top, so written last.
    ASSERT_TRUE(
        saveHeightMapBMP(path, {0.0f, 1.0f, -10000.0f, 0.5f, 0.25f, 1.0f}, 2, 3, -10000.0f));
    const std::string bytes = readBytes(path);
    // 54 bytes of headers and 256 palette entries of 4 bytes put the pixels at 1078; two rows of
    // three, each padded to 4 bytes, add 8.
    ASSERT_EQ(bytes.size(), 1086u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(word(bytes, 2), 1086u);
    EXPECT_EQ(word(bytes, 10), 1078u);
    EXPECT_EQ(word(bytes, 18), 3u);
    EXPECT_EQ(word(bytes, 22), 2u);
    EXPECT_EQ(word(bytes, 34), 8u);
    EXPECT_EQ(word(bytes, 54 + 4 * 200), 200u | (200u << 8) | (200u << 16));
    const std::string pixels = bytes.substr(1078);
    // The values map to 0 to 254 with the fraction cut off: 0.5 gives 127 (7f) and 0.25 gives 63
    // (3f). 255 is kept for noData. The explicit length 8 is needed because the string holds zero
    // bytes.
    EXPECT_EQ(pixels, std::string("\x7f\x3f\xfe\x00\x00\xfe\xff\x00", 8));

    // With no valid value there is no range to scale by, yet the file is still written, all
    // noData.
    ASSERT_TRUE(saveHeightMapBMP(path, std::vector<float>(6, -10000.0f), 2, 3, -10000.0f));
    EXPECT_EQ(readBytes(path).substr(1078), std::string("\xff\xff\xff\x00\xff\xff\xff\x00", 8));

    // Five values can't fill 2 x 3, so the size mismatch is refused.
    EXPECT_FALSE(saveHeightMapBMP(path, std::vector<float>(5, 0.0f), 2, 3, -10000.0f));
    EXPECT_FALSE(saveHeightMapBMP(dir.filePath("none/map.bmp").toStdString(),
                                  std::vector<float>(6, 0.0f), 2, 3, -10000.0f));
}

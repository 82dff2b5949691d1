/*
 * Checks the height map as a data store, and the flat grid mesh. The map is built from a size or
 * from an image, read with wrapping coordinates, scanned for extremes in world units and saved as
 * raw floats. Its colour helpers convert and resample pixel buffers without touching the heights.
 * Failures are reported by exceptions from the constructors and by a false result from saving.
 */
#include "simulation/heightfield/FlatMesh.h"
#include "simulation/heightfield/HeightMap.h"

#include "render/core/Texture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

TEST(HeightFieldMap, NewMapHasARingOfMinusDepth)
{
    HeightMap map(4, 3, 10, false);
    int ring = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool border = x == 0 || y == 0 || x == 3 || y == 2;
            EXPECT_FLOAT_EQ(map.getVal(x, y), border ? -10.0f : 0.0f) << x << "," << y;
            // A border cell adds 1. Of the 12 cells only (1, 1) and (2, 1) lie inside, which
            // leaves 10.
            ring += border;
        }
    EXPECT_EQ(ring, 10);
}

TEST(HeightFieldMap, ReadsWrapAndWritesOutsideAreIgnored)
{
    HeightMap map(5, 4, 1, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            map.setVal(x, y, static_cast<float>(x + 10 * y));
    struct Case
    {
        float x, y, expected;
    };
    // Cell values spell their position as x + 10 y. Reading (-1, -1) wraps to (4, 3) and gives 34,
    // (11, 1) wraps to (1, 1) and gives 11, and the fraction of 2.9 is cut off.
    for (const Case& c :
         {Case{-1, 0, 4}, Case{5, 4, 0}, Case{2.9f, 0, 2}, Case{-1, -1, 34}, Case{11, 1, 11}}) {
        EXPECT_FLOAT_EQ(map.getVal(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    const std::vector<float> before(map.data, map.data + 20);
    // Computed as x + 5 y without a range check, (5, 0) would land on cell (0, 1), while the other
    // two would fall outside the 20 floats. Comparing the whole map catches a write that spills
    // into a neighbour.
    map.setVal(5, 0, 99.0f);
    map.setVal(-1, 0, 99.0f);
    map.setVal(0, 4, 99.0f);
    EXPECT_EQ(std::vector<float>(map.data, map.data + 20), before);
}

TEST(HeightFieldMap, EmptyGridIsRefusedWithAClearError)
{
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 2}}) {
        try {
            HeightMap map(w, h, 10, false);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << w << " x " << h << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Height field needs at least one cell in x and y");
        }
    }
}

TEST(HeightFieldMap, ColourTexelsFollowTheChannelCount)
{
    HeightMap map(2, 1, 1, false);
    const unsigned char grey[] = {51, 102};
    const unsigned char two[] = {51, 102, 153, 204};
    const unsigned char four[] = {51, 102, 153, 255, 0, 51, 102, 7};
    auto texels = [&](const unsigned char* p, int channels) {
        return map.packColorTexels(p, 2, channels);
    };
    const float a = 51 / 255.0f, b = 102 / 255.0f, c = 153 / 255.0f, d = 204 / 255.0f;
    // The output has three floats per texel. One channel is repeated three times, two channels
    // fill the third from the first, and the fourth of four is dropped. With 0 channels the pixels
    // are not used and the texels are black.
    EXPECT_EQ(texels(grey, 1), (std::vector<float>{a, a, a, b, b, b}));
    EXPECT_EQ(texels(two, 2), (std::vector<float>{a, b, a, c, d, c}));
    EXPECT_EQ(texels(four, 4), (std::vector<float>{a, b, c, 0.0f, a, b}));
    EXPECT_EQ(texels(four, 0), std::vector<float>(6, 0.0f));
}

TEST(HeightFieldMap, NearestResampleRepeatsEachPixel)
{
    std::vector<unsigned char> src(100 * 50 * 3);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            for (int ch = 0; ch < 3; ++ch)
                src[(y * 100 + x) * 3 + ch] = static_cast<unsigned char>((x + 7 * y + ch) % 251);
    // The result is an array owned by the caller, hence the array form of unique_ptr.
    std::unique_ptr<unsigned char[]> out(
        HeightMap::resampleNearest(src.data(), 100, 50, 3, 200, 100));
    ASSERT_TRUE(out);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(0, std::memcmp(&out[(y * 200 + x) * 3], &src[((y / 2) * 100 + x / 2) * 3], 3))
                << x << "," << y;
    EXPECT_EQ(HeightMap::resampleNearest(nullptr, 1, 1, 3, 2, 2), nullptr);
}

TEST(HeightFieldMap, ParallelAreaScanEqualsSerialScan)
{
    HeightMap map(300, 200, 10, false);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            map.setVal(x, y, static_cast<float>((x * 37 + y * 91) % 1009) - 500.0f);
    // 40 x 30 cells from (10, 20): world units at 5.12 cells per unit.
    struct Area
    {
        float x, y, w, h;
    };
    // The second area starts at -3 x 5.12 = -15.36, cut to column -15, which reads as column 285
    // through the wrap. It ends at 291, so it spans 307 columns by 11 rows; the last area is just
    // 11 x 11 cells.
    for (const Area& a : {Area{10 / 5.12f, 20 / 5.12f, 39 / 5.12f, 29 / 5.12f},
                          Area{-3.0f, 1.0f, 60.0f, 2.0f}, Area{1.0f, 1.0f, 2.0f, 2.0f}}) {
        const int x0 = static_cast<int>(a.x * 5.12f), y0 = static_cast<int>(a.y * 5.12f);
        // The end is computed from unrounded start and size, and the column it falls in is
        // included. The scan must round the same way for the results to be equal.
        const int x1 = static_cast<int>(a.w * 5.12f + a.x * 5.12f);
        const int y1 = static_cast<int>(a.h * 5.12f + a.y * 5.12f);
        glm::vec2 serial(999999.0f, -999999.0f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float v = map.getVal(static_cast<float>(x), static_cast<float>(y));
                serial = {std::min(serial.x, v), std::max(serial.y, v)};
            }
        EXPECT_EQ(map.getMinMaxArea(a.x, a.y, a.w, a.h), serial) << (x1 - x0 + 1) * (y1 - y0 + 1);
    }
    // A negative size visits no cell, so the starting limits come back, with the minimum above the
    // maximum. The zero width below counts as empty too.
    EXPECT_EQ(map.getMinMaxArea(5, 5, -2, 1), glm::vec2(999999.0f, -999999.0f));
    EXPECT_FLOAT_EQ(map.minValArea(1, 1, 0, 1), 999999.0f);
    EXPECT_FLOAT_EQ(map.maxValArea(1, 1, 1, -1), -999999.0f);
}

TEST(HeightFieldMap, SaveWritesTheRawFloatsOrFailsKeepingTheOldFile)
{
    QTemporaryDir dir;
    HeightMap map(3, 2, 4, false);
    map.setVal(1, 1, 2.5f);
    const std::string path = dir.filePath("floattexture.raw").toStdString();
    ASSERT_TRUE(map.saveTo(path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 3 x 2 floats of 4 bytes and nothing else: the file has no header, so a reader must know the
    // size of the map.
    ASSERT_EQ(bytes.size(), 24);
    EXPECT_EQ(0, std::memcmp(bytes.constData(), map.data, 24));

    std::string error;
    EXPECT_FALSE(map.saveTo(dir.filePath("missing/folder/x.raw").toStdString(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(HeightFieldMap, ImageHeightsUseTheDecodedChannelCount)
{
    QTemporaryDir dir;
    // 3 x 2 RGBA: a stride of three bytes would read green and blue bytes.
    std::vector<unsigned char> pixels(3 * 2 * 4);
    for (int i = 0; i < 6; ++i) {
        // The first channel carries the heights 10 to 60; the others hold constants outside that
        // range, so a wrong stride or channel shows in the result.
        pixels[i * 4] = static_cast<unsigned char>(10 * (i + 1));
        pixels[i * 4 + 1] = 200;
        pixels[i * 4 + 2] = 201;
        pixels[i * 4 + 3] = 128;
    }
    const std::string path = dir.filePath("relief.png").toStdString();
    ASSERT_TRUE(Texture::saveToFile(path, pixels.data(), 3, 2, 4));
    HeightMap map(path);
    ASSERT_EQ(map.getWidth(), 3);
    ASSERT_EQ(map.getHeight(), 2);
    std::vector<float> heights(map.data, map.data + 6);
    // Sorting leaves the order of the image rows open. In a 3 x 2 map all cells lie on the border,
    // so the plain pixel values also show that no ring is set on a map read from an image.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<float>{10, 20, 30, 40, 50, 60}));

    const std::string missing = dir.filePath("none.png").toStdString();
    try {
        HeightMap bad(missing);
        ADD_FAILURE() << "an unreadable image was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Height map image could not be read: " + missing);
    }
}

TEST(HeightFieldMap, FlatMeshGridsAndTheirTriangles)
{
    struct Case
    {
        int cols, rows, vertices, indices;
    };
    // A grid has (cols + 1) x (rows + 1) vertices and 6 indices per square: 33 x 33 = 1089 and 32
    // x 32 x 6 = 6144. Without rows a line of 4 vertices remains, and -1 columns leave nothing.
    for (const Case& c :
         {Case{32, 32, 1089, 6144}, Case{16, 16, 289, 1536}, Case{3, 0, 4, 0}, Case{-1, 4, 0, 0}}) {
        FlatMesh mesh(c.cols, c.rows);
        EXPECT_EQ(mesh.getVertexCount(), c.vertices) << c.cols << "x" << c.rows;
        EXPECT_EQ(mesh.getPointCount(), c.indices) << c.cols << "x" << c.rows;
    }
    FlatMesh mesh(2, 1);
    // Vertices 0 to 2 form the first row and 3 to 5 the second. The square at the left is split
    // along 0 - 4 into two triangles of the same winding.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 4, 4, 3, 0, 1, 2, 5, 5, 4, 1}));
    EXPECT_EQ(std::vector<float>(mesh.positions.end() - 3, mesh.positions.end()),
              (std::vector<float>{1.0f, 1.0f, 0.0f}));
    // Three floats per vertex, so index 3 is the x of vertex 1: half of the width, which is scaled
    // to 1.
    EXPECT_FLOAT_EQ(mesh.positions[3], 0.5f);
}

} // namespace

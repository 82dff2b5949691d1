// Black-and-white dithering by error diffusion through the colour octree,
// and the plain bitmap record.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageDither.h"
#include "import/image/ImageProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

using imagetest::filled;

namespace {

// The bytes of a 24-bit buffer of `width` x `height` pixels in one grey.
std::vector<unsigned char> greyBuffer(int width, int height, int stride, unsigned char value)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(stride) * height, 0xee);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * width; ++x)
            bytes[static_cast<std::size_t>(y) * stride + x] = value;
    return bytes;
}

struct TreeDeleter
{
    void operator()(tagNODE* node) const { octree_destroy(node); }
};

} // namespace

TEST(ImageDither, NearestColourWithinTheDeepestOctant)
{
    const unsigned char blackWhite[6] = {0, 0, 0, 255, 255, 255};
    const std::unique_ptr<tagNODE, TreeDeleter> tree(octree_create(blackWhite, 2));
    struct Case
    {
        int r, g, b, index;
    };
    const Case cases[] = {
        {127, 127, 127, 0}, {128, 128, 128, 1}, {255, 0, 0, 0},
        {255, 255, 0, 1},   {0, 0, 0, 0},       {200, 200, 200, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(octree_find_color(tree.get(), c.r, c.g, c.b), c.index)
            << c.r << "," << c.g << "," << c.b;

    const std::unique_ptr<tagNODE, TreeDeleter> empty(octree_create(blackWhite, 0));
    EXPECT_EQ(octree_find_color(empty.get(), 10, 10, 10), -1);

    // Equal palette colours share one leaf; the later index wins.
    const unsigned char twice[6] = {9, 9, 9, 9, 9, 9};
    const std::unique_ptr<tagNODE, TreeDeleter> shared(octree_create(twice, 2));
    EXPECT_EQ(octree_find_color(shared.get(), 9, 9, 9), 1);
}

// Small pictures, a row or a column alone included: every pixel becomes
// black or white, black and white stay as they are, and the bytes past a
// row's pixels are kept.
TEST(ImageDither, SmallPicturesAndTheBytesPastTheRows)
{
    for (const auto& [width, height] :
         {std::make_pair(1, 1), std::make_pair(3, 1), std::make_pair(1, 3), std::make_pair(2, 2),
          std::make_pair(3, 3)})
        for (int grey : {0, 30, 100, 128, 200, 255}) {
            SCOPED_TRACE(::testing::Message() << width << " x " << height << " of " << grey);
            const int stride = 3 * width + 3;
            std::vector<unsigned char> bytes =
                greyBuffer(width, height, stride, static_cast<unsigned char>(grey));
            dotDither(bytes.data(), width, height, stride);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < 3 * width; ++x) {
                    const unsigned char value = bytes[static_cast<std::size_t>(y) * stride + x];
                    EXPECT_TRUE(value == 0 || value == 255) << int(value);
                    if (grey == 0) {
                        EXPECT_EQ(value, 0);
                    }
                    if (grey == 255) {
                        EXPECT_EQ(value, 255);
                    }
                }
                for (int x = 3 * width; x < stride; ++x)
                    EXPECT_EQ(bytes[static_cast<std::size_t>(y) * stride + x], 0xee);
            }
        }
}

TEST(ImageDither, PicturesBecomeBlackAndWhiteKeepingAlpha)
{
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
        QImage image = filled(5, 4, colour);
        const QImage before = image;
        ImageProgress::toDotHandle(image);
        EXPECT_EQ(image, before);
    }
    QImage red = filled(1, 1, Qt::red);
    ImageProgress::toDotHandle(red);
    EXPECT_EQ(red.pixelColor(0, 0), QColor(Qt::black));
    QImage yellow = filled(1, 1, Qt::yellow);
    ImageProgress::toDotHandle(yellow);
    EXPECT_EQ(yellow.pixelColor(0, 0), QColor(Qt::white));

    QImage photo(16, 9, QImage::Format_ARGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            photo.setPixelColor(x, y, QColor(x * 16, y * 28, 90, x == 3 ? 0 : 200));
    ImageProgress::toDotHandle(photo);
    ASSERT_EQ(photo.format(), QImage::Format_RGBA8888);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = photo.pixelColor(x, y);
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue() &&
                        (c.red() == 0 || c.red() == 255));
            EXPECT_EQ(c.alpha(), x == 3 ? 0 : 200);
        }
    QImage null;
    ImageProgress::toDotHandle(null);
    EXPECT_TRUE(null.isNull());
}

TEST(ImageDither, BitmapPixelAccess)
{
    BMP bitmap{3, 2, 12, static_cast<unsigned char*>(std::calloc(24, 1))};
    bmp_setpixel(&bitmap, 2, 1, 300, -5, 77);
    int r = -1, g = -1, b = -1;
    bmp_getpixel(&bitmap, 2, 1, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 77);
    EXPECT_EQ(bitmap.data[12 + 6], 255);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        bmp_setpixel(&bitmap, x, y, 1, 1, 1);
        r = g = b = 9;
        bmp_getpixel(&bitmap, x, y, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0);
    }
    bmp_free(&bitmap);
    EXPECT_EQ(bitmap.data, nullptr);
    EXPECT_EQ(bitmap.width + bitmap.height + bitmap.stride, 0);
}

// The picture's last row and column are shaded like its inside, not
// thresholded: over generated sizes and greys (near-black and near-white
// ones too, whose error runs long before it turns a pixel), they are about
// as dark as the grey they were, and they hold no longer solid run than an
// inside row or column does.
TEST(LaserPictureEdges, DitherShadesTheLastRowAndColumn)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(20, 60);
    for (int grey : {20, 64, 100, 128, 170, 200, 210, 230}) {
        for (int round = 0; round < 4; ++round) {
            const int width = size(random), height = size(random);
            SCOPED_TRACE(::testing::Message()
                         << "grey " << grey << ", " << width << " x " << height);
            const int stride = 3 * width + 1;
            std::vector<unsigned char> bytes =
                greyBuffer(width, height, stride, static_cast<unsigned char>(grey));
            dotDither(bytes.data(), width, height, stride);
            auto black = [&](int x, int y) {
                return bytes[static_cast<std::size_t>(y) * stride + 3 * x] == 0;
            };
            // The share of black pixels and the longest run of one colour.
            auto line = [&](int x0, int y0, int dx, int dy, int count) {
                double dark = 0.0;
                int run = 0, longest = 0;
                for (int i = 0; i < count; ++i) {
                    const bool b = black(x0 + i * dx, y0 + i * dy);
                    dark += b;
                    run = i > 0 && b == black(x0 + (i - 1) * dx, y0 + (i - 1) * dy) ? run + 1 : 1;
                    longest = std::max(longest, run);
                }
                return std::make_pair(dark / count, longest);
            };
            // The inside rows' and columns' darkness and longest runs.
            int insideRun = 0;
            double rowLow = 1.0, rowHigh = 0.0, columnLow = 1.0, columnHigh = 0.0;
            for (int y = 1; y + 1 < height; ++y) {
                const auto inside = line(0, y, 1, 0, width);
                insideRun = std::max(insideRun, inside.second);
                rowLow = std::min(rowLow, inside.first);
                rowHigh = std::max(rowHigh, inside.first);
            }
            for (int x = 1; x + 1 < width; ++x) {
                const auto inside = line(x, 0, 0, 1, height);
                insideRun = std::max(insideRun, inside.second);
                columnLow = std::min(columnLow, inside.first);
                columnHigh = std::max(columnHigh, inside.first);
            }
            const auto firstRow = line(0, 0, 1, 0, width);
            const auto lastRow = line(0, height - 1, 1, 0, width);
            const auto firstColumn = line(0, 0, 0, 1, height);
            const auto lastColumn = line(width - 1, 0, 0, 1, height);
            // A single line of a dither strays from the grey by its
            // pattern: an edge line as far as an inside one does, no more.
            const double slack = 1.5 / std::min(width, height);
            for (const auto& [edge, what] :
                 {std::make_pair(firstRow, "first row"), std::make_pair(lastRow, "last row")}) {
                EXPECT_GE(edge.first, rowLow - slack) << what;
                EXPECT_LE(edge.first, rowHigh + slack) << what;
            }
            for (const auto& [edge, what] : {std::make_pair(firstColumn, "first column"),
                                             std::make_pair(lastColumn, "last column")}) {
                EXPECT_GE(edge.first, columnLow - slack) << what;
                EXPECT_LE(edge.first, columnHigh + slack) << what;
            }
            EXPECT_LE(lastRow.second, insideRun + 1) << "last row";
            EXPECT_LE(lastColumn.second, insideRun + 1) << "last column";
        }
    }
}

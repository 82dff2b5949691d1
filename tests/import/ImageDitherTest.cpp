// Black-and-white dithering by error diffusion through the colour octree,
// and the plain bitmap record.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageDither.h"
#include "import/image/ImageProgress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

TEST(ImageDither, ErrorDiffusionWeightsAndBorders)
{
    // Uniform 128: the first pixel turns white, its error -127 gives the
    // right neighbour 128 - 55 = 73, which turns black.
    std::vector<unsigned char> row = greyBuffer(3, 1, 12, 128);
    dotDither(row.data(), 3, 1, 12);
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[3], 0);
    // The bytes past the pixels of a row are kept.
    EXPECT_EQ(row[9], 0xee);
    EXPECT_EQ(row[11], 0xee);

    // One pixel wide: only downwards (weight 5): 100 -> black, the next
    // gets 100 + 100 * 5 / 16 = 131 -> white.
    std::vector<unsigned char> column = greyBuffer(1, 2, 3, 100);
    dotDither(column.data(), 1, 2, 3);
    EXPECT_EQ(column[0], 0);
    EXPECT_EQ(column[3], 255);

    // A pixel in the last column spreads nothing to its right and the first
    // column gets nothing from the lower left of a first-column pixel: a
    // 2 x 2 of 100 gives 0, 255 / 255, 0 only through the four weights.
    std::vector<unsigned char> square = greyBuffer(2, 2, 6, 100);
    dotDither(square.data(), 2, 2, 6);
    // (0,0) 100 -> 0, error 100: right 143, below 131, lower right 106.
    // (1,0) 143 -> 255, error -112: lower left 131 - 21 = 110, below 106 - 35 = 71.
    // (0,1) 110 -> 0, error 110: right 71 + 48 = 119 -> 0.
    EXPECT_EQ(square[0], 0);
    EXPECT_EQ(square[3], 255);
    EXPECT_EQ(square[6], 0);
    EXPECT_EQ(square[9], 0);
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

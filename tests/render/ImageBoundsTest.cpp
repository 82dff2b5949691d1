// Pictures from outside are measured from their header and refused past
// 16384 pixels a side or 256 MiB of pixels before anything is decoded.
#include "render/core/ImageBounds.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/PngBytes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using brenwick::test::pngDeclaring;
using brenwick::test::runWithAddressSpaceLimit;

// Far below what any refused picture would take, far above what the
// decoders need for the small ones.
constexpr rlim_t kHeadroom = 128 * 1024 * 1024;

// The two markers are filled by chained arg calls, width first and height second, since each call
// replaces the lowest-numbered marker left.
const QString kSide = "The image is %1 x %2 pixels; neither side may pass 16384 pixels.";
const QString kBytes = "The image is %1 x %2 pixels; it would take more than 256 MiB.";

TEST(ImageBounds, SidesAndPixelBytesAreBoundedAtTheirEdges)
{
    // At 4 bytes a pixel, 16384 x 4096 is 268435456 bytes, exactly 256 MiB, and passes; 8193 x
    // 8192 is 32768 bytes more and is refused. 100000 x 100000 breaks both bounds and must name
    // the side, so the side check answers before the byte check. Zero and negative sizes get the
    // unreadable-size text instead.
    const struct
    {
        qint64 width, height;
        QString refusal;
    } cases[] = {
        {1, 1, ""},
        {16384, 4096, ""}, // exactly 256 MiB, longest side
        {8192, 8192, ""},
        {16385, 1, kSide.arg(16385).arg(1)},
        {1, 16385, kSide.arg(1).arg(16385)},
        {100000, 100000, kSide.arg(100000).arg(100000)},
        {8193, 8192, kBytes.arg(8193).arg(8192)},
        {16384, 16384, kBytes.arg(16384).arg(16384)},
        {0, 10, "The image size cannot be read."},
        {-1, -1, "The image size cannot be read."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageBounds::refusal(c.width, c.height), c.refusal)
            << c.width << " x " << c.height;
}

TEST(ImageBounds, HugeHeadersAreRefusedBeforeAnyLargeAllocation)
{
    const struct
    {
        quint32 width, height;
        QString error;
    } cases[] = {
        {100000, 100000, kSide.arg(100000).arg(100000)},
        // Small enough that Qt would allocate for it: 1.6 GB.
        {20000, 20000, kSide.arg(20000).arg(20000)},
        {8193, 8192, kBytes.arg(8193).arg(8192)},
    };
    for (const auto& c : cases) {
        // The outcome travels out of the limited run as one string: the verdict, the error text
        // and the width of the image. Even the smallest case, 8193 x 8192, would need about twice
        // the headroom, so a decoder that allocated its pixels first could not give the expected
        // answer.
        const std::string result = runWithAddressSpaceLimit(
            [&] {
                // The 1 x 1 image is a marker: a width of 1 in the result shows that the refusal
                // left the caller's image alone.
                QImage image(1, 1, QImage::Format_RGB32);
                QString error;
                const bool decoded =
                    ImageBounds::decode(pngDeclaring(c.width, c.height), image, error);
                return std::string(decoded ? "decoded" : "refused") + "|" + error.toStdString() +
                       "|" + std::to_string(image.width());
            },
            kHeadroom);
        EXPECT_EQ(result, "refused|" + c.error.toStdString() + "|1")
            << c.width << " x " << c.height;
    }
}

TEST(ImageBounds, PicturesWithinTheBoundsDecodeAndGarbageIsNamed)
{
    QImage source(3, 2, QImage::Format_ARGB32);
    source.fill(Qt::green);
    // One red pixel in the last corner of a green picture would end up elsewhere if the decoded
    // picture were mirrored or turned over.
    source.setPixelColor(2, 1, Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "PNG"));

    QImage image;
    // The text is set beforehand so that the empty check proves a successful decode clears an old
    // error.
    QString error = "stale";
    ASSERT_TRUE(ImageBounds::decode(png, image, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(Qt::red));

    // The image holds a known picture before the failing call, so comparing it afterwards shows
    // that a failure does not overwrite it.
    image = source;
    EXPECT_FALSE(ImageBounds::decode("not a picture", image, error));
    EXPECT_EQ(error, "The image size cannot be read.");
    EXPECT_EQ(image, source);
}

TEST(ImageBounds, TextureFilesPastTheBoundsAreNeverDecoded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.png");
    QFile file(path);
    // Both sides are within 16384, so only the byte bound can refuse this file: 16000 x 16000 at 4
    // bytes is 1024000000 bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // stb refuses a gigabyte and more itself; this is just below.
    file.write(pngDeclaring(16000, 16000));
    // Closing writes out what is still buffered; the loader opens the file again by its path.
    file.close();

    const std::string result = runWithAddressSpaceLimit(
        [&] {
            // The capture starts and ends inside the limited run because the loader prints there,
            // and the text goes back as part of the result.
            testing::internal::CaptureStdout();
            std::unique_ptr<TextureItem> texture(
                TextureManager::get()->loadTexture(path.toStdString(), false));
            const std::string printed = testing::internal::GetCapturedStdout();
            return std::string(texture ? "loaded" : "refused") + "|" + printed;
        },
        kHeadroom);
    EXPECT_EQ(result, "refused|loading image..." + path.toStdString() + "\ntexture refused:[" +
                          path.toStdString() + "] " + kBytes.arg(16000).arg(16000).toStdString() +
                          "\n");
}

} // namespace

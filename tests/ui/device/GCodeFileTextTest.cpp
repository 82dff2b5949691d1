// The open button's checks without a window: which files count as text by
// their first bytes, and which thumbnail blocks are shown at all.
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelGCodeFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs two static checks of the device UI on input built in the test. The first writes byte
// patterns to temporary files and has __isTextFileByContent() sort them; its second result,
// opened, tells a binary file from one that could not be read, since both return false. The second
// hands base64 blocks to thumbnailImage() and expects a null image for a block that is refused.
// The tests share no state.
TEST(GCodeFileOpening, TextIsToldFromBinaryByTheFirstBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool text;
    };
    // \000 uses up all three octal digits, so the 1 after it stays a character: G, NUL, 1, NUL and
    // so on, 12 bytes with the NULs at odd offsets. The length is passed because a plain C string
    // would end at the first NUL.
    const QByteArray utf16le("G\0001\0 \0X\0001\0\n\0", 12);
    const Case cases[] = {
        {"empty file", QByteArray(), true},
        {"plain G-code", "G0 X1\nG1 Y2\n", true},
        {"only CR, LF and TAB", "\r\n\t\n", false},
        {"UTF-8 BOM", "\xEF\xBB\xBFG0", true},
        {"UTF-16 LE BOM", "\xFF\xFEG\0", true},
        {"UTF-16 BE BOM", QByteArray("\xFE\xFF\0G", 4), true},
        {"UTF-32 LE BOM", QByteArray("\xFF\xFE\0\0", 4), true},
        {"UTF-32 BE BOM", QByteArray("\0\0\xFE\xFF", 4), true},
        {"UTF-16 without BOM, NULs on one parity", utf16le, true},
        {"NULs on both parities", QByteArray("G\0\0001X\0\0002", 8), false},
        {"two NULs, a quarter of eight bytes", QByteArray("G1X\0G1Y\0", 8), true},
        {"two NULs in an odd length", QByteArray("G1X\0G1Y\0Z", 9), false},
        {"one NUL at an even length", QByteArray("G1X1\0Y2\n", 8), false},
        {"one NUL at an odd length", QByteArray("G1X1\0Y2", 7), false},
        {"a control byte", "G1\x01X1\n", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("f%1.nc").arg(index++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // Starts at the opposite of the expected value, so the call itself has to set it; the
        // missing file below starts from true for the same reason.
        bool opened = false;
        EXPECT_EQ(ControlWidgetDisplayPanel::__isTextFileByContent(path, &opened), c.text);
        EXPECT_TRUE(opened);
    }
    bool opened = true;
    EXPECT_FALSE(
        ControlWidgetDisplayPanel::__isTextFileByContent(dir.filePath("missing.nc"), &opened));
    EXPECT_FALSE(opened);
}

TEST(GCodeFileOpening, AnOversizedOrHugeThumbnailIsIgnored)
{
    QImage small(16, 12, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "PNG"));
    EXPECT_EQ(PanelGCodeFile::thumbnailImage(png.toBase64()).size(), QSize(16, 12));

    // Padding after a good picture: the block's size alone refuses it.
    QByteArray oversized = png.toBase64();
    oversized.append(QByteArray(PanelGCodeFile::kMaxThumbnailBase64Bytes, 'A'));
    EXPECT_TRUE(PanelGCodeFile::thumbnailImage(oversized).isNull());

    // A PNG header that declares 100000 x 100000 pixels is never decoded.
    QByteArray huge = png.left(33);
    // Writes v big-endian, as PNG stores its sizes: 100000 is 0x000186A0 and becomes 00 01 86 A0.
    // Width sits at offset 16 and height at 20, inside the 33 bytes of signature and IHDR chunk
    // kept above.
    const auto put32 = [&huge](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            huge[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, 100000);
    put32(20, 100000);
    EXPECT_TRUE(PanelGCodeFile::thumbnailImage(huge.toBase64()).isNull());
    EXPECT_TRUE(PanelGCodeFile::thumbnailImage("not base64 at all").isNull());
    EXPECT_TRUE(PanelGCodeFile::thumbnailImage(QByteArray()).isNull());
}

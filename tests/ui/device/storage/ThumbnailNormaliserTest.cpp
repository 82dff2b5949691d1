// The thumbnail block at a job's end brought into comment lines of at most
// 100 payload bytes: files already normal stay untouched, long or bare lines
// are cut with their own line breaks, malformed blocks are refused, and a
// read-only file is rewritten and stays read-only.
#include "ui/device/storage/ThumbnailBlockProcessor.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kJob = "G21\nG0 X0 Y0\nG1 X10 F600\nM02\n";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray block(const QByteArray& lines, const QByteArray& eol = "\n")
{
    return ";(thumbnail_image_begin)" + eol + lines + ";(thumbnail_image_end)" + eol;
}

} // namespace

TEST(ThumbnailNormaliser, FilesAlreadyNormalAreLeftAsTheyAre)
{
    QTemporaryDir dir;
    const QByteArray full = QByteArray(100, 'A');
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"export form", kJob + block(";" + full + "\n;" + full + "\n;QUJD==\n")},
        {"no block", kJob},
        {"empty", QByteArray()},
        {"line breaks only", "\n\r\n\n"},
        {"blank lines after the end", kJob + block(";QUJD\n") + "\n\r\n\n"},
        {"text after the end: no block", kJob + block("bare payload\n") + "G0 X0\n"},
        {"comment of 100 payload bytes", kJob + block(";" + full + "\n")},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = write(dir, QStringLiteral("normal%1.nc").arg(++n), c.bytes);
        EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path)) << c.name;
        EXPECT_EQ(readAll(path), c.bytes) << c.name;
        EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path)) << c.name << ", again";
    }
}

TEST(ThumbnailNormaliser, LongAndBareLinesAreCutWithTheirOwnLineBreaks)
{
    QTemporaryDir dir;
    const QByteArray a100(100, 'a'), b100(100, 'b'), c50(50, 'c');
    const struct
    {
        const char* name;
        QByteArray block;
        QByteArray expected;
    } cases[] = {
        {"250 bare characters", block(a100 + b100 + c50 + "\n"),
         block(";" + a100 + "\n;" + b100 + "\n;" + c50 + "\n")},
        {"101 payload bytes", block(";" + a100 + "x\n"), block(";" + a100 + "\n;x\n")},
        {"an empty line", block(";ok\n\n;ok\n"), block(";ok\n;\n;ok\n")},
        {"CR LF kept", block(a100 + "zz\r\n", "\r\n"), block(";" + a100 + "\r\n;zz\r\n", "\r\n")},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = write(dir, QStringLiteral("cut%1.nc").arg(++n), kJob + c.block);
        EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path)) << c.name;
        EXPECT_EQ(readAll(path), kJob + c.expected) << c.name;
    }
}

TEST(ThumbnailNormaliser, MalformedBlocksAreRefusedAndTheFileKept)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"begin marker with a trailing blank", kJob + ";(thumbnail_image_begin) \nabc\n"
                                                      ";(thumbnail_image_end)\n"},
        {"end without a begin", kJob + ";(thumbnail_image_end)\n"},
        {"a second end inside", kJob + block("abc\n;(thumbnail_image_end)\nabc\n")},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = write(dir, QStringLiteral("bad%1.nc").arg(++n), c.bytes);
        EXPECT_FALSE(ThumbnailBlockProcessor::ProcessFile(path)) << c.name;
        EXPECT_EQ(readAll(path), c.bytes) << c.name;
    }
    EXPECT_FALSE(ThumbnailBlockProcessor::ProcessFile(dir.filePath(QStringLiteral("none.nc"))));
}

TEST(ThumbnailNormaliser, AReadOnlyFileIsRewrittenAndStaysReadOnly)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("locked.nc"), kJob + block("bare\n"));
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    EXPECT_EQ(readAll(path), kJob + block(";bare\n"));
    EXPECT_EQ(QFile::permissions(path) & 0x7077, readOnly & 0x7077) << "read-only again";
}

TEST(ThumbnailNormaliser, ABeginMarkerAcrossAWindowBoundaryIsFound)
{
    // The block's begin line straddles the first 64 KiB window from the end.
    QTemporaryDir dir;
    QByteArray lines;
    while (lines.size() < 65536 - 40)
        lines += ";" + QByteArray(99, 'q') + "\n";
    lines.chop(lines.size() - (65536 - 30));
    lines.back() = '\n';
    lines += "bare\n";
    const QString path = write(dir, QStringLiteral("wide.nc"), kJob + block(lines));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    EXPECT_TRUE(readAll(path).endsWith(";bare\n;(thumbnail_image_end)\n"));
}

TEST(ThumbnailNormaliser, ANormalFileIsReadOnceWhileItStaysTheSame)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("exported.nc"), kJob + block(";QUJD\n"));
    int scans = 0;
    ThumbnailBlockProcessor::setScanHookForTests([&](const QString&) { ++scans; });
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    EXPECT_EQ(scans, 1) << "the second call answers from the cache";
    // A rewritten file is cached under its new fingerprint.
    const QString cut = write(dir, QStringLiteral("cut.nc"), kJob + block("bare\n"));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(cut));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(cut));
    EXPECT_EQ(scans, 2);
    ThumbnailBlockProcessor::setScanHookForTests({});
}

TEST(ThumbnailNormaliser, AFileChangedDuringTheCheckIsRefused)
{
    QTemporaryDir dir;
    const QByteArray bytes = kJob + block("bare\n");
    const QString path = write(dir, QStringLiteral("busy.nc"), bytes);
    ThumbnailBlockProcessor::setScanHookForTests([](const QString& scanned) {
        QFile file(scanned);
        if (file.open(QIODevice::Append))
            file.write("\n");
    });
    EXPECT_FALSE(ThumbnailBlockProcessor::ProcessFile(path));
    ThumbnailBlockProcessor::setScanHookForTests({});
    EXPECT_EQ(readAll(path), bytes + "\n") << "only the other writer's change";
}

// The thumbnail block at a job's end brought into comment lines of at most
// 100 payload bytes: files already normal stay untouched, long or bare lines
// are cut with their own line breaks, malformed blocks are refused, a
// read-only file is rewritten and stays read-only, the kernel's copy and the
// process's own give the same bytes, and a rewrite that fails midway leaves
// the file as it was.
#include "ui/device/storage/ThumbnailBlockProcessor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/resource.h>

namespace {

// Ends with a line break, so that a block appended to it starts on a line of its own.
const QByteArray kJob = "G21\nG0 X0 Y0\nG1 X10 F600\nM02\n";

// A file that cannot be opened reads as empty, so a comparison with empty bytes does not prove
// that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. The file is
// closed on return, so the bytes are written out before the caller uses the path.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// `eol` ends the two marker lines only; `lines` must bring its own line breaks, including the last
// one.
QByteArray block(const QByteArray& lines, const QByteArray& eol = "\n")
{
    return ";(thumbnail_image_begin)" + eol + lines + ";(thumbnail_image_end)" + eol;
}

} // namespace

TEST(ThumbnailNormaliser, FilesAlreadyNormalAreLeftAsTheyAre)
{
    QTemporaryDir dir;
    const QByteArray full = QByteArray(100, 'A');
    // The leading ";" is not part of the 100 payload bytes. Blank lines may follow the end marker,
    // but other text there means the file has no block, which is why its bare payload line is left
    // alone.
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
    // A cut puts ";" before every piece and repeats the line's own break after it: 250 bare
    // characters become pieces of 100, 100 and 50, and 101 payload bytes become 100 and 1. An
    // empty line turns into a lone ";".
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
    // Each of these files ends on an end marker, unlike the "text after the end" case above, which
    // passes as having no block.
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
    // A missing file is refused as well, whereas the empty file above is accepted.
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
    // The mask leaves out the bits for the current user (0x0700), which depend on who runs the
    // test. What remains of `readOnly` is the owner's read bit, 0x4000.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, readOnly & 0x7077) << "read-only again";
}

TEST(ThumbnailNormaliser, ABeginMarkerAcrossAWindowBoundaryIsFound)
{
    // The block's begin line straddles the first 64 KiB window from the end.
    QTemporaryDir dir;
    QByteArray lines;
    // Overshoots on purpose: 649 lines of 101 bytes are 65549 bytes, which the chop below brings
    // down to 65506.
    while (lines.size() < 65536 - 40)
        lines += ";" + QByteArray(99, 'q') + "\n";
    lines.chop(lines.size() - (65536 - 30));
    // The chop ends in the middle of a line, so its last byte is turned into the line break; the
    // size stays the same.
    lines.back() = '\n';
    // With these 5 bytes and the 23 of the end line, 65534 bytes follow the begin line. A window
    // of 65536 thus holds only its last two bytes. Changing a length here moves the boundary off
    // the marker.
    lines += "bare\n";
    const QString path = write(dir, QStringLiteral("wide.nc"), kJob + block(lines));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    // The return value alone is not enough, as a file without a block also gives true; the added
    // ";" shows that the block was found.
    EXPECT_TRUE(readAll(path).endsWith(";bare\n;(thumbnail_image_end)\n"));
}

TEST(ThumbnailNormaliser, ANormalFileIsReadOnceWhileItStaysTheSame)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("exported.nc"), kJob + block(";QUJD\n"));
    int scans = 0;
    // The hook outlives this test unless it is cleared, and it refers to the local `scans`. The
    // checks up to the clearing are EXPECTs, so that a failure does not skip it.
    ThumbnailBlockProcessor::setScanHookForTests([&](const QString&) { ++scans; });
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path));
    EXPECT_EQ(scans, 1) << "the second call answers from the cache";
    // A rewritten file is cached under its new fingerprint.
    const QString cut = write(dir, QStringLiteral("cut.nc"), kJob + block("bare\n"));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(cut));
    EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(cut));
    // One scan for each of the two files: the call after the rewrite finds the new content already
    // known as normal.
    EXPECT_EQ(scans, 2);
    ThumbnailBlockProcessor::setScanHookForTests({});
}

TEST(ThumbnailNormaliser, AFileChangedDuringTheCheckIsRefused)
{
    QTemporaryDir dir;
    const QByteArray bytes = kJob + block("bare\n");
    const QString path = write(dir, QStringLiteral("busy.nc"), bytes);
    // Plays another writer that appends while the check runs. A blank line after the end marker is
    // allowed, so the refusal comes from the change itself and not from a malformed block.
    ThumbnailBlockProcessor::setScanHookForTests([](const QString& scanned) {
        QFile file(scanned);
        if (file.open(QIODevice::Append))
            file.write("\n");
    });
    EXPECT_FALSE(ThumbnailBlockProcessor::ProcessFile(path));
    ThumbnailBlockProcessor::setScanHookForTests({});
    // The payload is still bare, so the file was not rewritten on top of the other change either.
    EXPECT_EQ(readAll(path), bytes + "\n") << "only the other writer's change";
}

namespace {

// Makes rewrites copy through the process, as where the kernel cannot copy
// between the two files, while it lives.
struct ProcessCopy
{
    // The switch is stated the other way round: `on` asks for the copy through the process and so
    // turns the kernel copy off.
    explicit ProcessCopy(bool on) { ThumbnailBlockProcessor::setKernelCopyForTests(!on); }
    // Sets the kernel copy on rather than restoring an earlier value, so two of these must not be
    // nested.
    ~ProcessCopy() { ThumbnailBlockProcessor::setKernelCopyForTests(true); }
};

// Files of this process may not grow past `bytes` while it lives: a write
// beyond fails (EFBIG) instead of raising the signal that would end the
// test.
class FileSizeLimit
{
public:
    // The limit covers the whole process, so keep the object's scope down to the call under test.
    // The signal is ignored before the limit takes hold.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the
        // destructor raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    // The limit goes first and the signal handler second, so that no write can meet the limit with
    // the old handler back in place.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = SIG_DFL;
};

// Every file in the folder, hidden ones too, so that a leftover temporary
// shows.
QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A job body longer than the process's 1 MiB copy buffer.
QByteArray longBody()
{
    // At least 3145851 bytes, so the copy takes several rounds and does not end on a full buffer.
    // The changing X values help a misplaced stretch to show up.
    QByteArray body;
    for (int line = 0; body.size() < 3 * (1 << 20) + 123; ++line)
        body += "G1 X" + QByteArray::number(line % 1000) + " Y7.5 F1200\n";
    return body;
}

} // namespace

TEST(ThumbnailNormaliser, KernelAndProcessCopiesGiveTheSameBytes)
{
    const QByteArray body = longBody();
    const QByteArray a100(100, 'a');
    // Covers what has to survive around the cuts: a missing final line break, lines already normal
    // between cut ones, and blank lines after the end marker.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QByteArray expected;
    } cases[] = {
        {"block at the very end, no final line break",
         body + ";(thumbnail_image_begin)\nbare\n;(thumbnail_image_end)",
         body + ";(thumbnail_image_begin)\n;bare\n;(thumbnail_image_end)"},
        {"lines cut apart, kept lines between", body + block(a100 + "b\n;ok\n\n;ok\n"),
         body + block(";" + a100 + "\n;b\n;ok\n;\n;ok\n")},
        {"CR LF, blank lines after the end", body + block("xyz\r\n", "\r\n") + "\r\n\n",
         body + block(";xyz\r\n", "\r\n") + "\r\n\n"},
        {"no block", body, body},
    };
    int n = 0;
    for (const auto& c : cases) {
        QByteArray results[2];
        // The flag is also the index into `results`: 0 holds the kernel's copy and 1 the one
        // through the process.
        for (const bool throughProcess : {false, true}) {
            // A new folder for each pass, so that the listing below can expect the job as its
            // single file.
            QTemporaryDir dir;
            const QString path = write(dir, QStringLiteral("job%1.nc").arg(++n), c.bytes);
            const ProcessCopy route(throughProcess);
            EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path)) << c.name;
            results[throughProcess] = readAll(path);
            EXPECT_EQ(filesIn(dir), QStringList{QFileInfo(path).fileName()}) << c.name;
        }
        // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both contents of 3
        // MiB on a failure.
        EXPECT_TRUE(results[0] == c.expected) << c.name << ", kernel copy";
        EXPECT_TRUE(results[1] == c.expected) << c.name << ", copy through the process";
    }
}

TEST(ThumbnailNormaliser, AFailureMidwayLeavesTheOriginalUntouched)
{
    // Files may not grow past 1 MiB while the limit holds: the new content
    // fails to be written a third of the way through, as on a full disk.
    const QByteArray bytes = longBody() + block("bare\n");
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    // Both copy routes are tried with a writable and with a read-only file, four runs in all.
    for (const bool throughProcess : {false, true}) {
        for (const bool locked : {false, true}) {
            const std::string name =
                std::string(throughProcess ? "through the process" : "kernel") +
                (locked ? ", read-only" : "");
            QTemporaryDir dir;
            const QString path = write(dir, QStringLiteral("job.nc"), bytes);
            if (locked) {
                ASSERT_TRUE(QFile::setPermissions(path, readOnly));
            }
            const QFileDevice::Permissions mode = QFile::permissions(path);
            // Taken before the attempt: an unchanged time shows that the file was not even written
            // back with the same bytes.
            const QDateTime modified = QFileInfo(path).lastModified();
            {
                // Both guards end with this inner block, the limit first. The second ProcessFile
                // call below needs the limit gone, and it runs with the kernel copy switched on
                // again in all four runs.
                const ProcessCopy route(throughProcess);
                const FileSizeLimit limit(1 << 20);
                EXPECT_FALSE(ThumbnailBlockProcessor::ProcessFile(path)) << name;
            }
            EXPECT_TRUE(readAll(path) == bytes) << name;
            EXPECT_EQ(QFileInfo(path).lastModified(), modified) << name;
            EXPECT_EQ(QFile::permissions(path), mode) << name;
            // The failed attempt must also remove the partly written temporary, hidden or not.
            EXPECT_EQ(filesIn(dir), QStringList{"job.nc"}) << name;
            // Nothing was remembered as normal: without the limit the file
            // is rewritten.
            EXPECT_TRUE(ThumbnailBlockProcessor::ProcessFile(path)) << name;
            EXPECT_TRUE(readAll(path).endsWith(block(";bare\n"))) << name;
        }
    }
}

// The archive utility: packing a folder with its checks and error codes,
// packing and adding files, unpacking with containment, lookups, and
// archives exchanged with Qt's own ZIP reader and writer.
#include "project/ZipUser.h"
#include "project/ZipUtil.h"
#include "tests/project/ProjectSandbox.h"
#include "tests/project/TestKit.h"
#include "tests/project/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

class ZipArchive : public ::testing::Test
{
protected:
    // The query is set through a static call, so it would outlast the test that set it. The
    // lambdas the tests install capture locals by reference, which are gone by the time the next
    // test runs.
    void TearDown() override { ZipUtil::setFreeSpaceQuery({}); }

    // An archive that a failed packing must leave alone.
    QString oldArchive()
    {
        const QString path = sandbox.path("out/old.bwk");
        writeFile(sandbox.path("old/keep.txt"), "previous archive");
        EXPECT_TRUE(ZipUtil::compressDir(sandbox.path("old"), path));
        // Kept so that a test can compare the archive byte for byte after a failed packing. It
        // stays empty until oldArchive() has run, so a comparison without that call would say
        // nothing.
        oldBytes = readFile(path);
        return path;
    }

    QString sourceWithFiles()
    {
        // The two files hold 2 and 3000 bytes. The space check test adds up exactly these sizes,
        // so a change here must be carried over to its required size.
        const QString source = sandbox.path("src");
        writeFile(source + "/tovrin.prj", "{}");
        writeFile(source + "/configure/a.json", noise(3000));
        return source;
    }

    ProjectSandbox sandbox;
    QByteArray oldBytes;
};

std::string describe(const ZipUtil::CompressResult& r)
{
    // One string carries code, message and path, so a single comparison covers all three. It is
    // also the form in which a result can come back from runUnprivileged, whose body returns text,
    // for example "2|Cannot create directory: P|P" for a parent folder P.
    return std::to_string(r.errorCode) + "|" + r.errorMessage.toStdString() + "|" +
           r.errorPath.toStdString();
}

TEST_F(ZipArchive, EmptyFolderGivesAnArchiveWithoutEntries)
{
    QDir().mkpath(sandbox.path("empty"));
    const ZipUtil::CompressResult result =
        ZipUtil::compressDirWithError(sandbox.path("empty"), sandbox.path("e.zip"));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_TRUE(result.errorMessage.isEmpty());
    EXPECT_TRUE(result.errorPath.isEmpty());
    // Only the end record (which neither QuaZip nor Qt's reader opens, but
    // other ZIP tools read as an empty archive).
    EXPECT_EQ(readFile(sandbox.path("e.zip")).left(4), QByteArray("PK\x05\x06"));
    // The end record of a ZIP without a comment takes 22 bytes, so this size leaves no room for
    // any entry.
    EXPECT_EQ(QFileInfo(sandbox.path("e.zip")).size(), 22);
}

TEST_F(ZipArchive, FolderEntryComesFirstHiddenFilesIncludedOldArchiveReplaced)
{
    // The target already holds keep.txt. That it is missing from the entries listed below shows
    // that packing replaces an archive instead of adding to it.
    const QString archive = oldArchive();
    const QString source = sandbox.path("src");
    writeFile(source + "/configure/a.json", "{\"a\":1}");
    writeFile(source + "/.hidden", "h");

    const ZipUtil::CompressResult result = ZipUtil::compressDirWithError(source, archive);
    ASSERT_TRUE(result.success) << describe(result);
    // The raw entry list contains the folder entry "configure/", placed before the file inside it,
    // while getFileList on the next line leaves folder entries out.
    EXPECT_EQ(archiveEntries(archive), (QStringList{".hidden", "configure/", "configure/a.json"}));
    EXPECT_EQ(ZipUtil::getFileList(archive), (QStringList{".hidden", "configure/a.json"}));
    QByteArray data;
    ASSERT_TRUE(ZipUtil::extractFile(archive, "configure/a.json", data));
    EXPECT_EQ(data, "{\"a\":1}");
    // Nothing of the temporary archive is left beside the target.
    EXPECT_EQ(QDir(sandbox.path("out")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"old.bwk"});
}

TEST_F(ZipArchive, ChecksBeforeWritingFailWithTheirCodeAndKeepTheOldArchive)
{
    const QString archive = oldArchive();
    const QString source = sourceWithFiles();
    // A folder cannot be made below a regular file, not even by root, so this case fails the same
    // way for every user and needs no child process.
    writeFile(sandbox.path("blocker"), "a file where a folder should be");
    const QString underFile = sandbox.path("blocker/sub/x.zip");

    ZipUtil::CompressResult missing = ZipUtil::compressDirWithError(sandbox.path("nope"), archive);
    EXPECT_EQ(describe(missing),
              "1|Source directory not found: " + sandbox.path("nope").toStdString() + "|" +
                  sandbox.path("nope").toStdString());

    ZipUtil::CompressResult noFolder = ZipUtil::compressDirWithError(source, underFile);
    // The error names the parent folder that could not be made, not the archive that was asked
    // for.
    const std::string parent = sandbox.path("blocker/sub").toStdString();
    EXPECT_EQ(describe(noFolder), "2|Cannot create directory: " + parent + "|" + parent);

    // Permission cases run as an unprivileged user.
    openUp(sandbox.root());
    // The rights are taken away after openUp, which would otherwise give them back. openUp in turn
    // has to come after the files are written, as it changes just the entries it finds.
    QFile::setPermissions(archive, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(
        runUnprivileged([&] { return describe(ZipUtil::compressDirWithError(source, archive)); }),
        "3|Target file is read-only: " + archive.toStdString() + "|" + archive.toStdString());

    const QString lockedFolder = sandbox.path("locked");
    QDir().mkpath(lockedFolder);
    // Reading and entering stay allowed and writing is taken away, both for the owner and for
    // others: the owner's bits count when the body runs directly, the others' bits when it runs in
    // the child.
    QFile::setPermissions(lockedFolder,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(runUnprivileged([&] {
                  return describe(ZipUtil::compressDirWithError(source, lockedFolder + "/x.zip"));
              }),
              "3|Destination folder is not writable: " + lockedFolder.toStdString() + "|" +
                  lockedFolder.toStdString());

    // Two of the refused calls, the one with the missing source and the one with the read-only
    // target, were aimed at this archive.
    EXPECT_EQ(readFile(archive), oldBytes);
}

TEST_F(ZipArchive, SpaceCheckPassesAtExactlyTheRequiredSize)
{
    const QString archive = oldArchive();
    const QString source = sourceWithFiles();
    writeFile(source + "/.dotfile", noise(500)); // hidden files are not counted
    // The contents of the two visible files, 2 + 3000 bytes, plus a fixed 10485760 make 10488762.
    // The 500 bytes of .dotfile are left out, so counting them would make the exact-size case
    // below fail.
    const qint64 required = 2 + 3000 + 10485760;
    QString askedFolder;

    // Answers 10488761, one byte too few, and records which folder was asked about.
    ZipUtil::setFreeSpaceQuery([&](const QString& folder) {
        askedFolder = folder;
        return required - 1;
    });
    const ZipUtil::CompressResult shortBy1 = ZipUtil::compressDirWithError(source, archive);
    EXPECT_EQ(describe(shortBy1), "5|Available: " + std::to_string(required - 1) +
                                      " bytes, required: ~" + std::to_string(required) + " bytes|" +
                                      archive.toStdString());
    // The question is put for the folder that will hold the archive, not for the source or the
    // archive's own path.
    EXPECT_EQ(askedFolder, sandbox.path("out"));
    EXPECT_EQ(readFile(archive), oldBytes);

    // Exactly 10488762 bytes must be enough: together with the refusal at one byte less, this pins
    // the comparison to "less than required".
    ZipUtil::setFreeSpaceQuery([&](const QString&) { return required; });
    EXPECT_TRUE(ZipUtil::compressDirWithError(source, archive).success);
    ZipUtil::setFreeSpaceQuery([&](const QString&) { return -1; }); // unknown: no check
    EXPECT_TRUE(ZipUtil::compressDirWithError(source, archive).success);
    // The hidden file is packed although the space check did not count it.
    EXPECT_EQ(ZipUtil::getFileList(archive),
              (QStringList{".dotfile", "configure/a.json", "tovrin.prj"}));
}

TEST_F(ZipArchive, WriteFailureWhilePackingKeepsTheOldArchiveByteIdentical)
{
    const QString archive = oldArchive();
    const QString source = sandbox.path("big");
    writeFile(source + "/payload.bin", noise(400000));
    // Declared outside the block so that the limit is lifted at the block's end while the result
    // remains for the checks.
    ZipUtil::CompressResult result;
    {
        FileSizeLimit limit(100000);
        result = ZipUtil::compressDirWithError(source, archive);
    }
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorCode, ZipUtil::ArchiveFailed) << describe(result);
    // Just the start of the message is compared, as the number after it depends on how the write
    // failed.
    EXPECT_TRUE(result.errorMessage.startsWith("Failed to compress file, error code: "))
        << describe(result);
    EXPECT_EQ(readFile(archive), oldBytes);
    // A half-written temporary archive would show up here, hidden or not, so the failed packing
    // has to clean up after itself.
    EXPECT_EQ(QDir(sandbox.path("out")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"old.bwk"});
}

// A small archive sits whole in the file's write buffer until the end, so
// a full disk shows only at the last flush; that must fail the packing too.
TEST_F(ZipArchive, ALastFlushThatFailsIsAFailedArchive)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const QString source = sourceWithFiles();
    // Writing to /dev/full fails with "no space left" although opening it succeeds, which brings
    // out an error that is reported no earlier than when the buffer is flushed.
    const ZipUtil::CompressResult result = ZipUtil::compressDirWithError(source, "/dev/full");
    EXPECT_FALSE(result.success);
    // An unprivileged run is refused earlier, as /dev is not writable.
    EXPECT_TRUE(result.errorCode == ZipUtil::ArchiveFailed ||
                result.errorCode == ZipUtil::PermissionDenied)
        << describe(result);
    // The forms that return a plain bool must pass the same failure on, since they have no error
    // code to show it.
    EXPECT_FALSE(ZipUtil::compressDir(source, "/dev/full"));
    EXPECT_FALSE(ZipUtil::compressFiles({source + "/tovrin.prj"}, "/dev/full"));
}

TEST_F(ZipArchive, CompressFilesUsesBareNamesAndNeedsAList)
{
    const QString archive = sandbox.path("files.zip");
    EXPECT_FALSE(ZipUtil::compressFiles({}, archive));
    // The empty list is refused before anything is created, unlike the list of missing files
    // below, which succeeds and leaves an empty archive.
    EXPECT_FALSE(QFileInfo::exists(archive));

    EXPECT_TRUE(ZipUtil::compressFiles({sandbox.path("gone1"), sandbox.path("gone2")}, archive));
    EXPECT_EQ(QFileInfo(archive).size(), 22); // an end record, no entries

    writeFile(sandbox.path("one/same.txt"), "first");
    writeFile(sandbox.path("two/same.txt"), "second");
    // The folders deep/new do not exist yet and are made by the call. Both files have the bare
    // name same.txt, and the archive keeps two entries of that name rather than replacing or
    // renaming one.
    EXPECT_TRUE(ZipUtil::compressFiles({sandbox.path("one/same.txt"), sandbox.path("two/same.txt")},
                                       sandbox.path("deep/new/files.zip")));
    EXPECT_EQ(ZipUtil::getFileList(sandbox.path("deep/new/files.zip")),
              (QStringList{"same.txt", "same.txt"}));
}

TEST_F(ZipArchive, AddFileToZipCreatesOrKeepsEarlierEntries)
{
    writeFile(sandbox.path("thumb.png"), "png bytes");
    writeFile(sandbox.path("notes.txt"), "notes");
    const QString archive = sandbox.path("add.zip");

    // While the archive does not exist yet, the requested entry name is not used: the entry gets
    // the file's own name, thumb.png.
    EXPECT_TRUE(ZipUtil::addFileToZip(archive, sandbox.path("thumb.png"), "ignored/name.png"));
    EXPECT_EQ(ZipUtil::getFileList(archive), QStringList{"thumb.png"});

    // Now that the archive exists, the requested name counts, including its folder part.
    EXPECT_TRUE(ZipUtil::addFileToZip(archive, sandbox.path("notes.txt"), "docs/n.txt"));
    EXPECT_TRUE(ZipUtil::addFileToZip(archive, sandbox.path("notes.txt"), ""));
    EXPECT_EQ(ZipUtil::getFileList(archive), (QStringList{"thumb.png", "docs/n.txt", "notes.txt"}));
    QByteArray data;
    // Reads the first entry back, because a listing alone would not show that its content survived
    // the two later additions.
    ASSERT_TRUE(ZipUtil::extractFile(archive, "thumb.png", data));
    EXPECT_EQ(data, "png bytes");

    EXPECT_FALSE(ZipUtil::addFileToZip(archive, sandbox.path("missing.txt"), "m.txt"));
}

// Lowers the process's largest writable file size for one scope, so that a
// write past it fails (EFBIG) as on a full disk; the signal such a write
// raises is ignored meanwhile.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal ends the process, which would take the whole test run with it.
        // When it is ignored, the write returns an error that the code under test can handle.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        // Lowers the soft limit and keeps the hard one, because a process without privileges may
        // raise its soft limit again up to the hard limit, which the destructor depends on.
        lowered.rlim_cur = bytes;
        // Records whether the limit took effect, so that a test can skip itself instead of waiting
        // for a failure that will not come.
        active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The handler is put back after the limit: in the other order, a write between the two
        // steps could still raise the signal with its default action.
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
    bool active = false;
};

// Appending rewrites the archive's directory at its end; a write that fails
// halfway must leave the archive as it was.
TEST_F(ZipArchive, AFailedAppendLeavesTheArchiveAsItWas)
{
    writeFile(sandbox.path("in/notes.txt"), "notes");
    QByteArray noise(256 * 1024, '\0');
    quint32 state = 12345; // does not compress: the entry stays large
    // Each byte is the top 8 bits of a 32-bit state that wraps on overflow. The first step gives
    // 12345 * 1664525 + 1013904223, which is 87628868 modulo 2^32, and so the byte 5. The fixed
    // start makes the content the same in every run.
    for (char& c : noise)
        c = char((state = state * 1664525u + 1013904223u) >> 24);
    writeFile(sandbox.path("in/large.bin"), noise);
    const QString archive = sandbox.path("out/kept.zip");
    ASSERT_TRUE(ZipUtil::addFileToZip(archive, sandbox.path("in/notes.txt"), "notes.txt"));
    const QByteArray before = readFile(archive);
    {
        // With 4096 bytes of room above the present size, writing can begin and then fails inside
        // the 262144-byte entry, rather than at the first byte.
        FileSizeLimit limit(rlim_t(before.size() + 4096));
        if (!limit.active)
            GTEST_SKIP() << "cannot lower the file size limit";
        EXPECT_FALSE(ZipUtil::addFileToZip(archive, sandbox.path("in/large.bin"), "large.bin"));
    }
    EXPECT_EQ(readFile(archive), before);
    EXPECT_EQ(ZipUtil::getFileList(archive), QStringList{"notes.txt"});
    EXPECT_EQ(QDir(sandbox.path("out")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"kept.zip"});

    // A folder is not an archive to append to.
    QDir().mkpath(sandbox.path("folder.zip"));
    EXPECT_FALSE(
        ZipUtil::addFileToZip(sandbox.path("folder.zip"), sandbox.path("in/notes.txt"), ""));
}

TEST_F(ZipArchive, ExtractAllReplacesFilesAndNeverWritesOutsideTheDestination)
{
    // Names a hostile archive may carry.
    QList<ZipUser::PF> entries;
    writeFile(sandbox.path("payload"), "new content");
    for (const char* name :
         {"a/b.txt", "../evil.txt", "a/../../evil2.txt", "/tmp/abs-evil.txt", "ok/../c.txt"})
        entries.append({sandbox.path("payload"), name});
    const QString archive = sandbox.path("hostile.zip");
    // This call creates the archive and the list form then replaces its content, which is why no
    // "seed" appears among the extracted files.
    ASSERT_TRUE(ZipUser::inputZip(archive, QString("seed"), QByteArray("x")));
    ASSERT_TRUE(ZipUser::inputZip(archive, entries));

    const QString dest = sandbox.path("dest/inner");
    // The old text has 26 bytes and the new one 11, so overwriting without truncating would leave
    // a visible tail.
    writeFile(dest + "/a/b.txt", "old content that is longer");
    // Entries that point outside are passed over and do not make the extraction fail.
    EXPECT_TRUE(ZipUtil::extractAll(archive, dest));

    EXPECT_EQ(readFile(dest + "/a/b.txt"), "new content");
    // "ok/../c.txt" contains ".." but resolves to c.txt inside the destination, so it is
    // extracted: what counts is where a name ends up, not how it is spelled.
    EXPECT_EQ(readFile(dest + "/c.txt"), "new content");
    // Lists from one level above the destination, so that "../evil.txt" and "a/../../evil2.txt",
    // which both resolve to that level, would be seen.
    EXPECT_EQ(ProjectSandbox::filesBelow(sandbox.path("dest")),
              (QStringList{"inner/a/b.txt", "inner/c.txt"}));
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("evil.txt")));
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("dest/evil.txt")));
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs-evil.txt"));
}

TEST_F(ZipArchive, LookupsAreExactAndTheInMemoryReadIsBounded)
{
    const QString source = sandbox.path("src");
    writeFile(source + "/Readme.txt", "read me");
    QDir().mkpath(source + "/folder");
    writeFile(source + "/folder/inner.txt", "inner");
    const QString archive = sandbox.path("look.zip");
    ASSERT_TRUE(ZipUtil::compressDir(source, archive));

    // Filled beforehand to show that a failed lookup leaves the caller's buffer untouched; the
    // same value is checked again after the refused large entry.
    QByteArray data("kept");
    {
        LogCapture log;
        EXPECT_FALSE(ZipUtil::extractFile(archive, "readme.txt", data));
        EXPECT_TRUE(log.contains("ZIP中未找到文件:"));
    }
    EXPECT_EQ(data, "kept");
    EXPECT_FALSE(ZipUtil::fileExistsInZip(archive, "readme.txt"));
    EXPECT_TRUE(ZipUtil::fileExistsInZip(archive, "Readme.txt"));
    // A folder is found by its entry name with the trailing slash, though getFileList does not
    // report it.
    EXPECT_TRUE(ZipUtil::fileExistsInZip(archive, "folder/"));
    EXPECT_EQ(ZipUtil::getFileList(archive), (QStringList{"Readme.txt", "folder/inner.txt"}));

    // The form that takes a target path writes to disk and makes the missing folders x/y itself.
    EXPECT_TRUE(ZipUtil::extractFile(archive, "folder/inner.txt", sandbox.path("x/y/inner.txt")));
    EXPECT_EQ(readFile(sandbox.path("x/y/inner.txt")), "inner");

    writeFile(sandbox.path("notzip"), "plain text");
    EXPECT_FALSE(ZipUtil::extractFile(sandbox.path("notzip"), "Readme.txt", data));
    EXPECT_TRUE(ZipUtil::getFileList(sandbox.path("notzip")).isEmpty());
    EXPECT_FALSE(ZipUtil::extractAll(sandbox.path("notzip"), sandbox.path("d2")));

    // An entry one byte over the in-memory limit is refused.
    writeFile(sandbox.path("huge/zeros.bin"),
              QByteArray(int(ZipUtil::kMaxInMemoryEntry) + 1, '\0'));
    // Exactly at the limit is still allowed, so the two files together fix the bound as inclusive.
    writeFile(sandbox.path("huge/at-limit.bin"), QByteArray(int(ZipUtil::kMaxInMemoryEntry), '\0'));
    ASSERT_TRUE(ZipUtil::compressDir(sandbox.path("huge"), sandbox.path("huge.zip")));
    EXPECT_FALSE(ZipUtil::extractFile(sandbox.path("huge.zip"), "zeros.bin", data));
    EXPECT_EQ(data, "kept");
    EXPECT_TRUE(ZipUtil::extractFile(sandbox.path("huge.zip"), "at-limit.bin", data));
    EXPECT_EQ(data.size(), ZipUtil::kMaxInMemoryEntry);
}

TEST_F(ZipArchive, ArchivesTravelBetweenQuaZipAndQtsZipClasses)
{
    const QString source = sandbox.path("src");
    // The umlaut in the path and in the content has to survive in both directions, so the two
    // libraries must agree on how entry names are encoded.
    writeFile(source + QString::fromUtf8("/Fräse/Teil.json"), "{\"ü\":1}");
    writeFile(source + "/tovrin.bin", noise(5000));
    ASSERT_TRUE(ZipUtil::compressDir(source, sandbox.path("ours.zip")));
    EXPECT_EQ(ZipUser::zipFileList(sandbox.path("ours.zip")),
              (QStringList{QString::fromUtf8("Fräse/Teil.json"), "tovrin.bin"}));
    // This compares against a second call of noise(), so it depends on noise() giving the same
    // bytes for the same length.
    EXPECT_EQ(ZipUser::readZipFile(sandbox.path("ours.zip"), "tovrin.bin"), noise(5000));

    const QString theirs = sandbox.path("theirs.zip");
    ASSERT_TRUE(
        ZipUser::inputZip(theirs, QString::fromUtf8("Fräse/Teil.json"), QByteArray("{\"ü\":1}")));
    QByteArray data;
    ASSERT_TRUE(ZipUtil::extractFile(theirs, QString::fromUtf8("Fräse/Teil.json"), data));
    EXPECT_EQ(data, "{\"ü\":1}");
}

} // namespace

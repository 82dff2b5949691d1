// Archives made to hurt: too many bytes, too many entries, sizes that lie,
// damaged data. Every form of extraction refuses them with a reason and
// leaves the destination exactly as it was.
#include "project/ZipUser.h"
#include "project/ZipUtil.h"
#include "tests/project/ProjectSandbox.h"
#include "tests/project/TestKit.h"
#include "tests/support/ZipBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One mebibyte, 1048576 bytes, kept small so a test can build an archive that crosses it in
// memory. It is cast to int wherever it sizes a QByteArray.
constexpr qint64 kLimit = 1024 * 1024;

// Every file and folder below `folder` (hidden ones too), files with their
// content: what a refused extraction must leave unchanged.
QStringList tree(const QString& folder)
{
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        // A folder ends in a slash and a file carries its bytes, so a file turned into a folder
        // shows as well as changed content. The filled destination below gives "a.bin=the old a",
        // "sub/" and "sub/keep.txt=keep". Latin-1 has a character for each byte value, so no byte
        // is replaced as invalid, as UTF-8 decoding would do.
        items.append(it.fileInfo().isDir() ? name + "/"
                                           : name + "=" + QString::fromLatin1(readFile(path)));
    }
    // QDirIterator promises no order, and without sorting two snapshots of the same folder could
    // compare unequal.
    items.sort();
    return items;
}

// The extraction forms that write a whole archive into a folder. ZipUser's
// report no reason, and its plain form does not make the folder.
struct Extractor
{
    const char* name;
    // Only extractAll writes to `error`; the two ZipUser forms ignore it and leave the caller's
    // text in place.
    std::function<bool(const QString& zip, const QString& dest, QString& error)> run;
    // False skips the fresh folder half of expectRefused, leaving only the run into the filled
    // folder.
    bool makesDestination;
};

const Extractor kExtractors[] = {
    {"ZipUtil::extractAll",
     [](const QString& zip, const QString& dest, QString& error) {
         return ZipUtil::extractAll(zip, dest, error);
     },
     true},
    {"ZipUser::decompressionZipR",
     [](const QString& zip, const QString& dest, QString&) {
         return ZipUser::decompressionZipR(zip, dest);
     },
     true},
    {"ZipUser::decompressionZip",
     [](const QString& zip, const QString& dest, QString&) {
         return ZipUser::decompressionZip(zip, dest);
     },
     false},
};

class HostileArchive : public ::testing::Test
{
protected:
    // The query belongs to ZipUtil and not to the fixture, so it would outlive a test. One test
    // installs a lambda that captures its locals by reference; clearing it here also covers a test
    // that an ASSERT ended early.
    void TearDown() override { ZipUtil::setFreeSpaceQuery({}); }

    // A destination that already holds files, one of them named like an
    // entry of the archives below.
    QString filledDestination()
    {
        // Writes both files again on each call but removes nothing else, so callers take their
        // snapshot after this call, not before.
        const QString dest = sandbox.path("filled");
        writeFile(dest + "/a.bin", "the old a");
        writeFile(dest + "/sub/keep.txt", "keep");
        return dest;
    }

    // Runs every extractor on `zip` into a fresh folder and into a filled
    // one; each must fail, with `error` where the form reports one, and
    // leave both as they were.
    void expectRefused(const QString& zip, const QString& error, const std::string& context)
    {
        for (const Extractor& extractor : kExtractors) {
            const std::string where = context + " / " + extractor.name;
            // Starts as the expected text so that the comparison below also holds for the form
            // that reports no reason.
            QString reason = error;
            if (extractor.makesDestination) {
                // Two levels are missing here, and the check below looks at the upper one: a
                // refused extraction must also take away the parent folders it made.
                EXPECT_FALSE(extractor.run(zip, sandbox.path("fresh/dest"), reason)) << where;
                EXPECT_EQ(reason, error) << where;
                EXPECT_FALSE(QFileInfo::exists(sandbox.path("fresh"))) << where;
            }

            const QString filled = filledDestination();
            const QStringList before = tree(filled);
            EXPECT_FALSE(extractor.run(zip, filled, reason)) << where;
            EXPECT_EQ(tree(filled), before) << where;
        }
    }

    ProjectSandbox sandbox;
};

TEST_F(HostileArchive, BytesPastTheLimitOrLyingSizesAreRefusedAndLeaveNothingBehind)
{
    // The first argument bounds the bytes and the second the entries; 0 stands for the one this
    // test does not exercise.
    ExtractLimitsScope limits(kLimit, 0);
    // Each entry is 409600 bytes. Two make 819200 and fit, the third brings 1228800 and passes
    // 1048576, so only a total kept across entries can refuse the archive.
    const QByteArray zeros(400 * 1024, '\0');
    const QString tooMany = QString("The archive unpacks to more than %1 bytes.").arg(kLimit);
    const QString damagedA = "The archive entry a.bin is damaged.";
    const struct
    {
        const char* name;
        // After the name and data come whether the entry is compressed, the size the directory
        // claims, and whether its checksum is made wrong. A claim of -1 is used where the size is
        // not the lie.
        QList<ZipBytesEntry> entries;
        QString error;
    } cases[] = {
        // 1.2 MB of zeros in about 1 KB.
        {"entries that sum past the limit",
         {{"a.bin", zeros}, {"sub/b.bin", zeros}, {"sub/c.bin", zeros}},
         tooMany},
        {"one stored entry a byte past the limit",
         {{"a.bin", QByteArray(int(kLimit) + 1, 'x'), false}},
         tooMany},
        // Only the declared size can refuse this one: the data is small.
        {"a directory claiming more than the data", {{"a.bin", "tiny", true, 2 * kLimit}}, tooMany},
        // Claims 300 bytes in all, holds 1.2 MB: the inflater stops at the
        // claim and the checksum no longer matches.
        {"a directory claiming less than the data",
         {{"a.bin", zeros, true, 100}, {"b.bin", zeros, true, 100}, {"c.bin", zeros, true, 100}},
         damagedA},
        {"data short of the claimed size", {{"a.bin", "short", false, 6}}, damagedA},
        {"a wrong checksum after a good entry",
         {{"sub/good.bin", "good"}, {"a.bin", "content", true, -1, true}},
         damagedA},
    };
    for (const auto& c : cases) {
        // The archives lie outside both "fresh" and "filled", so they never show up in the state
        // that expectRefused compares.
        const QString zip = sandbox.path(QString("zips/%1.zip").arg(c.name));
        ASSERT_TRUE(writeZipBytes(zip, c.entries));
        expectRefused(zip, c.error, c.name);
    }
}

TEST_F(HostileArchive, ANameUsedForAFileAndAFolderIsRefused)
{
    const QString zip = sandbox.path("clash.zip");
    // The second entry needs sub/x as a folder while the first makes it a file, so no order of
    // writing could satisfy both.
    ASSERT_TRUE(writeZipBytes(zip, {{"sub/x", "file"}, {"sub/x/y", "below the file"}}));
    const QString dest = sandbox.path("fresh/dest");
    QString error;
    EXPECT_FALSE(ZipUtil::extractAll(zip, dest, error));
    EXPECT_EQ(error, "The archive names " + dest + "/sub/x both as a file and as a folder.");
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("fresh")));

    // Here sub already exists with a file in it, so undoing the extraction must not remove a
    // folder that was there before.
    const QString filled = filledDestination();
    const QStringList before = tree(filled);
    EXPECT_FALSE(ZipUtil::extractAll(zip, filled, error));
    EXPECT_EQ(tree(filled), before);
}

TEST_F(HostileArchive, SingleEntryExtractionIsBoundedAndReplacesOnlyWhenWhole)
{
    ExtractLimitsScope limits(kLimit, 0);
    // One folder serves all the refused cases, since none of them may change it. The target
    // already holds "the old a", so a write straight into it would show.
    const QString filled = filledDestination();
    const QString target = filled + "/a.bin";
    const struct
    {
        const char* name;
        ZipBytesEntry entry;
    } refused[] = {
        {"past the limit", {"a.bin", QByteArray(int(kLimit) + 1, 'x'), false}},
        {"claiming more than the data", {"a.bin", "tiny", true, 2 * kLimit}},
        {"claiming less than the data", {"a.bin", QByteArray(4096, '\0'), true, 100}},
        {"wrong checksum", {"a.bin", "content", true, -1, true}},
    };
    for (const auto& c : refused) {
        const QString zip = sandbox.path(QString("zips/%1.zip").arg(c.name));
        ASSERT_TRUE(writeZipBytes(zip, {c.entry}));
        const QStringList before = tree(filled);
        EXPECT_FALSE(ZipUtil::extractFile(zip, "a.bin", target)) << c.name;
        // The same refusal with no target folder yet: neither the file nor the folder "new" may
        // remain.
        EXPECT_FALSE(ZipUtil::extractFile(zip, "a.bin", sandbox.path("new/a.bin"))) << c.name;
        EXPECT_EQ(tree(filled), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(sandbox.path("new"))) << c.name;
    }

    const QString zip = sandbox.path("zips/at-limit.zip");
    // Exactly 1048576 bytes must pass, while the first case above, one byte longer, must not: the
    // limit itself is still allowed.
    ASSERT_TRUE(writeZipBytes(zip, {{"a.bin", QByteArray(int(kLimit), 'y')}}));
    ASSERT_TRUE(ZipUtil::extractFile(zip, "a.bin", target));
    EXPECT_EQ(readFile(target), QByteArray(int(kLimit), 'y'));
    // The new content took the old file's name and the neighbour stayed, so the list has the same
    // two names as before.
    EXPECT_EQ(ProjectSandbox::filesBelow(filled), (QStringList{"a.bin", "sub/keep.txt"}));
}

TEST_F(HostileArchive, InMemoryReadsRefuseDamagedOrLyingEntries)
{
    // No limits are set here, and the claims are small: 5 bytes for the 4 of "tiny" is enough. The
    // refusal has to come from comparing the data with what the directory says of it.
    const struct
    {
        const char* name;
        ZipBytesEntry entry;
    } cases[] = {
        {"claiming more than the data", {"a.bin", "tiny", true, 5}},
        {"claiming less than the data", {"a.bin", QByteArray(4096, '\0'), true, 100}},
        {"data short of the claimed size", {"a.bin", "short", false, 6}},
        {"wrong checksum", {"a.bin", "content", true, -1, true}},
    };
    for (const auto& c : cases) {
        const QString zip = sandbox.path(QString("zips/%1.zip").arg(c.name));
        ASSERT_TRUE(writeZipBytes(zip, {c.entry}));
        // Preset so that a failed read which cleared or partly filled the caller's buffer would be
        // noticed.
        QByteArray data("kept");
        EXPECT_FALSE(ZipUtil::extractFile(zip, "a.bin", data)) << c.name;
        EXPECT_EQ(data, "kept") << c.name;
        // This form returns the bytes themselves, so an empty array is its only sign of failure.
        EXPECT_TRUE(ZipUser::readZipFile(zip, "a.bin").isEmpty()) << c.name;
    }
}

TEST_F(HostileArchive, EntryCountBombIsRefusedAndLeavesNothingBehind)
{
    {
        // The block ends this limit before the second half, which needs the default one.
        ExtractLimitsScope limits(0, 50);
        const QString zip = sandbox.path("zips/51.zip");
        ASSERT_TRUE(writeZipBytes(zip, emptyEntries(51)));
        expectRefused(zip, "The archive holds more than 50 entries.", "51 entries");
    }
    // At the real limit: one entry more than 100000, refused from the end
    // record before a single name is read.
    const QString zip = sandbox.path("zips/100001.zip");
    ASSERT_TRUE(writeZipBytes(zip, emptyEntries(100001)));
    // Ties the archive size above and the message below to the default: if the default changes,
    // this line fails first and says why.
    ASSERT_EQ(ZipUtil::extractLimits().maxEntries, 100000);
    QString error;
    EXPECT_FALSE(ZipUtil::extractAll(zip, sandbox.path("fresh/dest"), error));
    EXPECT_EQ(error, "The archive holds more than 100000 entries.");
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("fresh")));
}

TEST_F(HostileArchive, AnArchiveExactlyAtBothLimitsUnpacksWhole)
{
    ExtractLimitsScope limits(kLimit, 50);
    // 48 empty entries and the two below make 50, and two halves of 524288 bytes make 1048576, so
    // both limits are met exactly.
    QList<ZipBytesEntry> entries = emptyEntries(48);
    entries.append({"a.bin", QByteArray(int(kLimit) / 2, 'a')});
    entries.append({"e1/b.bin", QByteArray(int(kLimit) / 2, 'b')});
    const QString zip = sandbox.path("zips/at-limits.zip");
    ASSERT_TRUE(writeZipBytes(zip, entries));

    const QString filled = filledDestination();
    // A success must clear the text left by an earlier failure.
    QString error = "stale";
    ASSERT_TRUE(ZipUtil::extractAll(zip, filled, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(readFile(filled + "/a.bin"), QByteArray(int(kLimit) / 2, 'a'));
    EXPECT_EQ(readFile(filled + "/e1/b.bin"), QByteArray(int(kLimit) / 2, 'b'));
    EXPECT_EQ(readFile(filled + "/e0"), QByteArray());
    EXPECT_TRUE(QFileInfo(filled + "/e47").isDir());
    // No temporary file is left beside the ones put into place.
    EXPECT_EQ(ProjectSandbox::filesBelow(filled).size(), 24 + 2 + 1);
}

TEST_F(HostileArchive, FreeSpaceLessTheMarginBoundsTheBytes)
{
    // Leaves 1000 bytes to unpack into once the margin is taken off. The first archive needs 1000
    // + 1 + 0 = 1001 and is refused, the second 999 + 1 = 1000 and fits. The message names the
    // whole available amount, margin included.
    const qint64 available = ZipUtil::kFreeSpaceMargin + 1000;
    QString askedFolder;
    ZipUtil::setFreeSpaceQuery([&](const QString& folder) {
        askedFolder = folder;
        return available;
    });
    const QString over = sandbox.path("zips/over.zip");
    const QString fits = sandbox.path("zips/fits.zip");
    ASSERT_TRUE(writeZipBytes(over, {{"a.bin", QByteArray(1000, 'a')}, {"b.bin", "b"}, {"c", {}}}));
    ASSERT_TRUE(writeZipBytes(fits, {{"a.bin", QByteArray(999, 'a')}, {"b.bin", "b"}}));

    expectRefused(
        over,
        QString("Not enough disk space to unpack the archive: %1 bytes available.").arg(available),
        "over");

    QString error;
    ASSERT_TRUE(ZipUtil::extractAll(fits, sandbox.path("fresh/dest"), error))
        << error.toStdString();
    // The destination did not exist: the volume is asked through the
    // nearest folder that did.
    EXPECT_EQ(askedFolder, sandbox.root());
    EXPECT_EQ(ProjectSandbox::filesBelow(sandbox.path("fresh")),
              (QStringList{"dest/a.bin", "dest/b.bin"}));

    ZipUtil::setFreeSpaceQuery([](const QString&) { return qint64(-1); }); // unknown: no bound
    // The archive refused above now unpacks, which shows that only the free space had stopped it.
    ASSERT_TRUE(ZipUtil::extractAll(over, sandbox.path("unknown"), error)) << error.toStdString();
}

TEST_F(HostileArchive, ZipUserNeverRebuildsARefusedArchive)
{
    ExtractLimitsScope limits(kLimit, 0);
    const QString zip = sandbox.path("bomb.zip");
    // Each entry is 614400 bytes and fits alone; together they make 1228800, past the limit.
    const QByteArray zeros(600 * 1024, '\0');
    ASSERT_TRUE(writeZipBytes(zip, {{"a.bin", zeros}, {"b.bin", zeros}}));
    const QByteArray before = readFile(zip);
    // The file to add really exists, so a missing source cannot be the cause of the failure below.
    writeFile(sandbox.path("extra.txt"), "extra");

    // Both forms, from a file and from bytes in memory, must fail without touching the archive or
    // leaving the work folder behind.
    EXPECT_FALSE(ZipUser::addFile(zip, sandbox.path("extra.txt"), sandbox.path("work")));
    EXPECT_FALSE(
        ZipUser::addFile(zip, QString("made.txt"), QByteArray("made"), sandbox.path("work")));
    EXPECT_EQ(readFile(zip), before);
    EXPECT_FALSE(QFileInfo::exists(sandbox.path("work")));
}

} // namespace

// Layer archives from outside through extractPcbArchive: the limits on
// entries and sizes, the unsafe names and special files, duplicates after
// normalisation, skipped entries, plain text entries, the destination
// layout and source keys, name encodings and a damaged entry. Archives are
// written byte by byte so that they can lie.

#include "pcb/services/source/PCBArchiveExtraction.h"
#include "tests/support/ZipBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QUrl>

namespace {

const QByteArray kGerber = "%FSLAX46Y46*%\n%MOMM*%\nX0Y0D03*\nM02*\n";
constexpr qint64 kMiB = 1024 * 1024;

// The tests fill %1 with the entry name as the archive spells it, not its normalised form, so a
// clash is reported as a/./top.gbr and not as a/top.gbr.
const char* const kUnsafe = "The ZIP contains an unsafe path or a special file: %1";
const char* const kDuplicate = "The ZIP contains duplicate or empty file paths: %1";
const char* const kNothing =
    "The ZIP contains no supported Gerber or drill files. Nested ZIP files are not imported.";
const char* const kTooLarge =
    "The ZIP exceeds the extraction limit (64 MiB per file, 256 MiB total).";

ZipBytesEntry layer(const QByteArray& name, const QByteArray& data = kGerber)
{
    ZipBytesEntry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

// An entry never read (skipped) whose headers claim `size` bytes.
ZipBytesEntry claimed(const QByteArray& name, qint64 size)
{
    // The data stays empty and the size exists only in the headers, so four claims of 64 MiB take
    // almost no disk space. That suits names that are skipped and sizes that are refused, not
    // layers meant to be read.
    ZipBytesEntry entry;
    entry.name = name;
    entry.deflate = false;
    entry.declaredSize = size;
    return entry;
}

class PcbZipExtract : public ::testing::Test
{
protected:
    struct Result
    {
        bool ok = false;
        QList<ExtractedPcbEntry> entries;
        QString error;
        QStringList plainText;
    };

    Result extract(const QList<ZipBytesEntry>& entries, const QString& name = "board.zip")
    {
        const QString zip = folder.filePath(name);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns a Result.
        EXPECT_TRUE(writeZipBytes(zip, entries));
        return extractFile(zip);
    }

    Result extractFile(const QString& zip)
    {
        // Several tests extract more than once into the same folder. Unless it is emptied first,
        // files of an earlier archive would look like leftovers of a refused one in
        // writtenFiles().
        QDir(target()).removeRecursively();
        QDir().mkpath(target());
        Result r;
        r.ok = extractPcbArchive(zip, target(), r.entries, r.error, r.plainText);
        EXPECT_EQ(r.ok, r.error.isEmpty()) << r.error.toStdString();
        return r;
    }

    QString target() const { return folder.filePath("out"); }

    QStringList writtenFiles() const
    {
        QStringList files;
        QDirIterator it(target(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(target()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(PcbZipExtract, EntryCountLimit)
{
    // The 1023 fillers yield no layer but count towards the limit, so with top.gbr the archive
    // holds exactly 1024 entries, the most allowed. A layer's folder is its position counted from
    // 1, hence 1024.
    QList<ZipBytesEntry> entries = emptyEntries(1023);
    entries.append(layer("top.gbr"));
    const Result full = extract(entries);
    EXPECT_TRUE(full.ok) << full.error.toStdString();
    ASSERT_EQ(full.entries.size(), 1);
    EXPECT_EQ(full.entries[0].extractedPath, target() + "/1024/top.gbr");

    entries.append(layer("more.gbr"));
    const Result over = extract(entries);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "The ZIP file is invalid or contains more than 1024 entries.");
    EXPECT_TRUE(writtenFiles().isEmpty());
}

TEST_F(PcbZipExtract, SizeLimitsOnDeclaredSizes)
{
    const Result exact = extract({layer("top.gbr", QByteArray(int(64 * kMiB), '\n'))});
    ASSERT_TRUE(exact.ok) << exact.error.toStdString();
    EXPECT_EQ(QFileInfo(exact.entries[0].extractedPath).size(), 64 * kMiB);

    // Refused on the header alone, after a good entry: nothing stays behind.
    const Result oneMore = extract({layer("top.gbr"), claimed("big.gbr", 64 * kMiB + 1)});
    EXPECT_FALSE(oneMore.ok);
    EXPECT_EQ(oneMore.error, kTooLarge);
    EXPECT_TRUE(writtenFiles().isEmpty());

    // Skipped PDFs count towards the total by their declared size: 4 x 64 MiB is exactly 256 MiB.
    // The empty layer adds 0 bytes and gives the archive something to import, without which it
    // would fail with kNothing.
    QList<ZipBytesEntry> four;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        four.append(claimed(name, 64 * kMiB));
    QList<ZipBytesEntry> withEmptyLayer = four;
    withEmptyLayer.append(layer("top.gbr", QByteArray()));
    EXPECT_TRUE(extract(withEmptyLayer).ok);

    QList<ZipBytesEntry> fifth = four;
    // One byte passes the limit per file but brings the total to 256 MiB + 1. No entry here is a
    // layer, so expecting kTooLarge also shows that the size limit is reported ahead of kNothing.
    fifth.append(claimed("e.pdf", 1));
    const Result refused = extract(fifth);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, kTooLarge);
}

TEST_F(PcbZipExtract, UnsafeNamesAreRefusedAndLookalikesAccepted)
{
    // The refused rows cover climbing out, absolute and drive paths, components ending in a dot or
    // space, Windows device names with an extension (c2 b2 is a superscript two, reserved like
    // COM2), backslashes, a control character and a wildcard. COM10 and COM0 are ordinary names,
    // and the last row shows that folder entries are checked too.
    const struct
    {
        QByteArray name;
        bool safe;
    } cases[] = {
        {"../top.gbr", false},   {"/top.gbr", false},        {"C:/top.gbr", false},
        {"a/b./top.gbr", false}, {"a /top.gbr", false},      {"con.gbr", false},
        {"LPT1.drl", false},     {"COM\xc2\xb2.gbr", false}, {"a\\..\\top.gbr", false},
        {"a/t\x01p.gbr", false}, {"a/t?p.gbr", false},       {"COM10.gbr", true},
        {"COM0.gbr", true},      {"console.gbr", true},      {"a/../", false},
    };
    for (const auto& c : cases) {
        // The good layer comes first, so an empty folder after a refusal shows that one bad name
        // rejects the whole archive, not just its own entry.
        const Result r = extract({layer("first.gbr"), layer(c.name)});
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(r.ok, c.safe) << c.name.toStdString();
        if (!c.safe) {
            EXPECT_EQ(r.error, QString(kUnsafe).arg(name)) << c.name.toStdString();
            EXPECT_TRUE(writtenFiles().isEmpty()) << c.name.toStdString();
        }
    }
}

TEST_F(PcbZipExtract, DuplicatesAfterNormalising)
{
    const Result same = extract({layer("a//top.gbr"), layer("a/./top.gbr")});
    EXPECT_EQ(same.error, QString(kDuplicate).arg("a/./top.gbr"));
    const Result folded = extract({layer("a/top.gbr"), layer("A/TOP.GBR")});
    EXPECT_EQ(folded.error, QString(kDuplicate).arg("A/TOP.GBR"));
    // A lone dot normalises to an empty path, which shares the error for duplicates.
    EXPECT_EQ(extract({layer("."), layer("top.gbr")}).error, QString(kDuplicate).arg("."));

    // A folder entry may repeat and may name the folder a layer lies in. It still takes up a
    // position: the layer is second of three and lands in folder 2.
    const ZipBytesEntry folderEntry = claimed("a/", 0);
    const Result folders = extract({folderEntry, layer("a//top.gbr"), folderEntry});
    ASSERT_TRUE(folders.ok) << folders.error.toStdString();
    ASSERT_EQ(folders.entries.size(), 1);
    EXPECT_EQ(folders.entries[0].entryPath, "a/top.gbr");
    EXPECT_EQ(folders.entries[0].extractedPath, target() + "/2/top.gbr");
}

TEST_F(PcbZipExtract, SymbolicLinkIsASpecialFile)
{
    ZipBytesEntry link = layer("top.gbr", "/etc/passwd");
    // Archives written on Unix keep the file mode in the high 16 bits: 0xA1FF is type 0xA000, a
    // symbolic link, with permissions 0777. The same name is accepted below, so the mode alone
    // causes the refusal.
    link.externalAttributes = qint64(0xA1FFu) << 16;
    const Result r = extract({link});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QString(kUnsafe).arg("top.gbr"));

    ZipBytesEntry regular = layer("top.gbr");
    regular.externalAttributes = qint64(0x81A4u) << 16;
    EXPECT_TRUE(extract({regular}).ok);
}

TEST_F(PcbZipExtract, SkippedEntriesAndTheErrorForNothingElse)
{
    // All five carry the same Gerber data as a real layer, so what excludes them is the name: the
    // macOS folder, the ._ prefix or the extension.
    const QList<ZipBytesEntry> skipped = {
        layer("__MACOSX/._top.gbr"), layer("docs/._top.gbr"), layer("inner.zip"),
        layer("readme.pdf"),         layer("drill.gml"),
    };
    QList<ZipBytesEntry> withLayer = skipped;
    withLayer.append(layer("top.gbr"));
    const Result r = extract(withLayer);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 1);
    EXPECT_EQ(r.entries[0].entryPath, "top.gbr");
    EXPECT_EQ(writtenFiles(), QStringList{"6/top.gbr"});

    const Result none = extract(skipped);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, kNothing);
}

TEST_F(PcbZipExtract, TextEntriesNeedLayerContent)
{
    // The extension .txt says nothing, so the content decides. The M48 of nc.txt comes after two
    // lines that hold just a percent sign. readme.txt mentions Gerber without being a layer, so it
    // is left out of the entries but reported in plainText.
    const Result r = extract({layer("nc.txt", "%\n % \nM48\nMETRIC\nT1C0.8\n%\nT1\nX1Y1\nM30\n"),
                              layer("readme.txt", "Gerber files made for the shop.\n"),
                              layer("gerber.txt", "%FSLAX46Y46*%\nG71*\n")});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 2);
    EXPECT_EQ(r.entries[0].entryPath, "nc.txt");
    EXPECT_EQ(r.entries[1].entryPath, "gerber.txt");
    EXPECT_EQ(r.plainText, QStringList{"readme.txt"});

    const Result onlyText = extract({layer("readme.txt", "hello")});
    EXPECT_FALSE(onlyText.ok);
    EXPECT_EQ(onlyText.error, kNothing);
}

TEST_F(PcbZipExtract, PositionsGiveFoldersAndKeys)
{
    // Both layers are called a.gbr, so the position keeps the second from overwriting the first: a
    // folder entry and a PDF put top/a.gbr at 3, and three more PDFs put bottom/a.gbr at 7.
    const Result r =
        extract({claimed("top/", 0), layer("notes.pdf"), layer("top/a.gbr"), layer("x.pdf"),
                 layer("y.pdf"), layer("z.pdf"), layer("bottom/a.gbr")});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 2);
    EXPECT_EQ(r.entries[0].extractedPath, target() + "/3/a.gbr");
    EXPECT_EQ(r.entries[1].extractedPath, target() + "/7/a.gbr");
    EXPECT_NE(r.entries[0].sourceKey, r.entries[1].sourceKey);
    EXPECT_EQ(QFile(r.entries[1].extractedPath).size(), kGerber.size());
}

TEST_F(PcbZipExtract, SourceKeyEncodesArchiveAndEntry)
{
    const Result r = extract({layer("gerbers/top layer.gbr")}, "board 2.zip");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString folderUrl = QUrl::fromLocalFile(QFileInfo(folder.path()).canonicalFilePath())
                                  .toString(QUrl::FullyEncoded);
    // The key is the archive's file URL, then !/ and the entry path, both percent-encoded, while
    // entryPath keeps its plain space.
    EXPECT_EQ(r.entries[0].sourceKey,
              "zip:" + folderUrl + "/board%202.zip!/gerbers/top%20layer.gbr");
    EXPECT_TRUE(r.entries[0].sourceKey.startsWith("zip:file:///"));
    EXPECT_EQ(r.entries[0].entryPath, "gerbers/top layer.gbr");
}

TEST_F(PcbZipExtract, NameEncodings)
{
    QTextCodec* gb18030 = QTextCodec::codecForName("GB18030");
    ASSERT_NE(gb18030, nullptr);
    const QString board = QString::fromUtf8("\xe6\x9d\xbf/top.gbr"); // a CJK folder name
    const QString accented = QString::fromUtf8("d\xc3\xa9p\xc3\xb4t/top.gbr");

    ZipBytesEntry utf8Unflagged = layer(accented.toUtf8());
    utf8Unflagged.utf8Name = false;
    ZipBytesEntry gbUnflagged = layer(gb18030->fromUnicode(board));
    gbUnflagged.utf8Name = false;
    // A precondition of the case: reading these bytes as UTF-8 must lose something, otherwise the
    // name would be valid UTF-8 and could not show the GB18030 reading.
    ASSERT_NE(QString::fromUtf8(gbUnflagged.name).toUtf8(), gbUnflagged.name);
    // Renamed to flagged.gbr because the same path as in gbUnflagged would be refused as a
    // duplicate.
    ZipBytesEntry utf8Flagged = layer(board.toUtf8().replace("top", "flagged"));

    const Result r = extract({utf8Unflagged, gbUnflagged, utf8Flagged});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 3);
    EXPECT_EQ(r.entries[0].entryPath, accented);
    EXPECT_EQ(r.entries[1].entryPath, board);
    EXPECT_EQ(r.entries[2].entryPath, QString(board).replace("top", "flagged"));
}

TEST_F(PcbZipExtract, DamagedEntriesAreRefused)
{
    ZipBytesEntry badCrc = layer("top.gbr");
    badCrc.deflate = false;
    badCrc.wrongCrc = true;
    const Result crc = extract({layer("first.gbr"), badCrc});
    EXPECT_FALSE(crc.ok);
    EXPECT_EQ(crc.error, "ZIP entry is damaged or could not be written: top.gbr");
    EXPECT_TRUE(writtenFiles().isEmpty());

    // 36 bytes of data under a declared size of 32: more data than announced is a failure, not a
    // file cut to size.
    ZipBytesEntry longer = layer("top.gbr");
    longer.declaredSize = kGerber.size() - 4;
    EXPECT_FALSE(extract({longer}).ok);

    const QString garbage = folder.filePath("garbage.zip");
    QFile out(garbage);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("PK not really an archive");
    out.close();
    EXPECT_EQ(extractFile(garbage).error, "Cannot open the ZIP file.");
    EXPECT_EQ(extractFile(folder.filePath("missing.zip")).error, "Cannot open the ZIP file.");
}

// The machine's listing reply as the browser reads it: line splitting and
// skipping, the hidden machine folders, and rows turned into table items.
#include "ui/device/storage/StorageListing.h"

#include <gtest/gtest.h>

using namespace storage_listing;

TEST(StorageListing, OnlyTheMachineFoldersLzAndMd5AreHidden)
{
    // Hiding goes by the whole entry name, slash included: ".lz" without a slash is an ordinary
    // file and ".md5x/" only begins like a machine folder, so two of the four lines remain.
    const QByteArray reply = "\r\n.lz/ 0 20240101120000\r\n.md5/ 0 20240101120000\r\n"
                             ".lz 5 20240101120000\r\n.md5x/ 0 20240101120000\r\n";
    const QVector<QStringList> rows = parseListing(reply);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], QStringLiteral(".lz"));
    EXPECT_EQ(rows[1][0], QStringLiteral(".md5x/"));
    // The last line has no line break here and is still read as an entry and hidden.
    EXPECT_TRUE(parseListing(".lz/ 0 20240101120000\r\n.md5/ 0 20240101120000").isEmpty());
    EXPECT_TRUE(parseListing(QByteArray()).isEmpty());
}

TEST(StorageListing, ShortLinesAreSkippedAndSpacesAreSeparators)
{
    // Five lines give three rows: "broken 10" has two fields and the empty line none, while a row
    // needs three. A run of spaces counts as one separator, and the fourth field "extra" is
    // dropped.
    const QByteArray reply = "  a.NC   10 20240101120000  \r\nbroken 10\r\n\r\n"
                             "sub/ 0 20240101120000 extra\r\nlast.nc 1 20240101120000";
    const QVector<QStringList> rows = parseListing(reply);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"a.NC", "10", "20240101120000"}));
    EXPECT_EQ(rows[1], (QStringList{"sub/", "0", "20240101120000"}));
    EXPECT_EQ(rows[2][0], QStringLiteral("last.nc"));
}

TEST(StorageListing, RowsBecomeItemsUnderTheCurrentFolder)
{
    const QString folder = QStringLiteral("/sd/gcodes/");
    // The trailing slash marks a folder; it is removed from the name but stays in the path.
    // Suffixes give the type whatever their case, and the unreadable size "x" counts as 0.
    const struct
    {
        QStringList row;
        QString name, path, sizeText;
        int type;
    } cases[] = {
        {{"a.NC", "10", "20240101120000"}, "a.NC", "/sd/gcodes/a.NC", "10 B", GCode},
        {{"sub/", "0", "20240101120000"}, "sub", "/sd/gcodes/sub/", "0 B", Directory},
        {{"clip.AVI", "1536", "20240101120000"},
         "clip.AVI",
         "/sd/gcodes/clip.AVI",
         "1.50 KB",
         Video},
        {{"shot.jpg", "x", "20240101120000"}, "shot.jpg", "/sd/gcodes/shot.jpg", "0 B", Image},
        {{"notes.txt", "1", "20240101120000"}, "notes.txt", "/sd/gcodes/notes.txt", "1 B", Other},
    };
    for (const auto& c : cases) {
        FileItem item;
        ASSERT_TRUE(itemFromRow(folder, c.row, item)) << c.row.join(' ').toStdString();
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.path, c.path);
        EXPECT_EQ(item.sizeText, c.sizeText);
        EXPECT_EQ(item.type, c.type);
        EXPECT_FALSE(item.selected);
        EXPECT_EQ(item.modified, QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    }
    FileItem item;
    EXPECT_FALSE(itemFromRow(folder, {"a", "1"}, item));
    // A bad time alone does not refuse a row: the item is made and its time is left invalid.
    ASSERT_TRUE(itemFromRow(folder, {"a.nc", "1", "2024"}, item));
    EXPECT_FALSE(item.modified.isValid());
    EXPECT_EQ(itemsFromRows(folder, {{"a", "1"}, {"b.nc", "2", "20240131235959"}}).size(), 1);
}

TEST(StorageListing, SizesInBinaryUnitsAndTimesFromFourteenDigits)
{
    // The unit is chosen before rounding: 1048575 is one byte short of 1 MB, so it is divided by
    // 1024 to 1023.999 and prints as "1024.00 KB".
    const struct
    {
        qint64 bytes;
        const char* text;
    } sizes[] = {
        {0, "0 B"},           {1023, "1023 B"},        {1024, "1.00 KB"},
        {1536, "1.50 KB"},    {1048575, "1024.00 KB"}, {1048576, "1.00 MB"},
        {5767168, "5.50 MB"}, {1073741824, "1.00 GB"}, {-5, "-5 B"},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(formatFileSize(s.bytes), QString::fromLatin1(s.text)) << s.bytes;
    EXPECT_EQ(formatDateTime("20240131235959"), QStringLiteral("2024-01-31 23:59:59"));
    EXPECT_EQ(formatDateTime("202401312359"), QStringLiteral("202401312359"));
}

TEST(StorageListing, EscapeBytesAreShownAsTheCharactersTheyStandFor)
{
    // A hex escape runs on until a character that is no hex digit, here the "j"; a letter from a
    // to f straight after "\x01" would be swallowed by it.
    const QString listed = QStringLiteral("my\x01job\x02\x03\x04\x05.nc");
    EXPECT_EQ(displayName(listed), QStringLiteral("my job?*!~.nc"));
    EXPECT_EQ(escapedName(QStringLiteral("my job?*!~.nc")), listed);
}

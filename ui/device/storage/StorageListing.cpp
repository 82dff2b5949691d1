/*
 * Turns the machine's listing reply into table items and converts names between their listed and
 * readable forms. parseListing cuts the reply into rows of three texts, and itemsFromRows makes an
 * item of each through itemFromRow, which uses the size, date and type helpers. displayName and
 * escapedName share one character table, so they stay each other's inverse for the five escaped
 * characters. No state is kept between calls.
 */
#include "ui/device/storage/StorageListing.h"

#include <QDebug>

namespace storage_listing {

// Splitting at spaces works because a space inside a name arrives as byte 0x01, which trimming
// leaves alone as well.
QVector<QStringList> parseListing(const QByteArray& reply)
{
    QStringList pieces = QString::fromUtf8(reply).split(QStringLiteral("\r\n"));
    const int firstEmpty = pieces.indexOf(QString());
    if (firstEmpty >= 0)
        pieces.removeAt(firstEmpty);
    QVector<QStringList> rows;
    for (const QString& piece : qAsConst(pieces)) {
        const QString line = piece.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Lines with too few fields are dropped; the rest of the reply is still read.
        if (fields.size() < 3) {
            qDebug() << "# error file type!";
            continue;
        }
        if (fields[0] == QLatin1String(".lz/") || fields[0] == QLatin1String(".md5/"))
            continue;
        rows.push_back({fields[0], fields[1], fields[2]});
    }
    return rows;
}

// Tried from the largest unit down: 1536 gives "1.50 KB", while 1048575, one byte short of a
// megabyte, gives "1024.00 KB". Values below 1024 have no decimals.
QString formatFileSize(qint64 bytes)
{
    constexpr qint64 kib = 1024, mib = kib * 1024, gib = mib * 1024;
    if (bytes == 0)
        return QStringLiteral("0 B");
    if (bytes >= gib)
        return QStringLiteral("%1 GB").arg(double(bytes) / double(gib), 0, 'f', 2);
    if (bytes >= mib)
        return QStringLiteral("%1 MB").arg(double(bytes) / double(mib), 0, 'f', 2);
    if (bytes < kib)
        return QStringLiteral("%1 B").arg(bytes);
    return QStringLiteral("%1 KB").arg(double(bytes) / double(kib), 0, 'f', 2);
}

QString formatDateTime(const QString& text)
{
    // Only the length is checked: "20240102030405" becomes "2024-01-02 03:04:05".
    if (text.size() != 14)
        return text;
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(text.mid(0, 4), text.mid(4, 2), text.mid(6, 2), text.mid(8, 2), text.mid(10, 2),
             text.mid(12, 2));
}

namespace {

int typeOf(const QString& listed)
{
    // Tested before the suffix, so a folder "photos.jpg/" is not taken for an image.
    if (listed.endsWith(QLatin1Char('/')))
        return Directory;
    const int dot = listed.lastIndexOf(QLatin1Char('.'));
    // Lower case makes "A.NC" count as "nc"; a name without a dot has no suffix and ends as Other.
    const QString suffix = dot < 0 ? QString() : listed.mid(dot + 1).toLower();
    if (suffix == QLatin1String("nc"))
        return GCode;
    if (suffix == QLatin1String("avi"))
        return Video;
    if (suffix == QLatin1String("jpg"))
        return Image;
    return Other;
}

} // namespace

// For folder "/sd/" and listed name "sub/" the path is "/sd/sub/" and the name "sub". The path
// keeps the slash and the escape bytes because requests need the listed form.
bool itemFromRow(const QString& folder, const QStringList& row, FileItem& item)
{
    if (row.size() < 3)
        return false;
    const QString& listed = row[0];
    QString name = listed;
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    bool ok = false;
    qint64 size = row[1].toLongLong(&ok, 10);
    // An unreadable size becomes 0 rather than costing the row.
    if (!ok)
        size = 0;
    item = FileItem();
    item.path = folder + listed;
    item.name = name;
    item.size = size;
    item.sizeText = formatFileSize(size);
    // A time that cannot be read leaves an invalid date; the item is kept.
    item.modified =
        QDateTime::fromString(formatDateTime(row[2]), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    item.type = typeOf(listed);
    item.selected = false;
    return true;
}

QVector<FileItem> itemsFromRows(const QString& folder, const QVector<QStringList>& rows)
{
    QVector<FileItem> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows) {
        FileItem item;
        if (itemFromRow(folder, row, item))
            items.push_back(item);
    }
    return items;
}

namespace {
// The position is the code: entry i stands for byte i + 1, so reordering the table changes both
// conversions.
const QChar kPlain[5] = {QLatin1Char(' '), QLatin1Char('?'), QLatin1Char('*'), QLatin1Char('!'),
                         QLatin1Char('~')};
} // namespace

QString displayName(const QString& listed)
{
    QString shown = listed;
    // Byte 0x02 becomes entry 1, "?". The lower bound of 1 keeps a zero character from indexing
    // before the table.
    for (QChar& c : shown)
        if (c.unicode() >= 1 && c.unicode() <= 5)
            c = kPlain[c.unicode() - 1];
    return shown;
}

QString escapedName(const QString& plain)
{
    QString escaped = plain;
    for (QChar& c : escaped)
        for (int i = 0; i < 5; ++i)
            if (c == kPlain[i]) {
                // "*" is entry 2 and becomes byte 0x03.
                c = QChar(ushort(i + 1));
                break;
            }
    return escaped;
}

} // namespace storage_listing

// Reading a PCB layer archive with QuaZip. Names are read as ISO-8859-1 so
// that every stored byte comes back as one character; the real encoding is
// decided here from the UTF-8 flag and the bytes themselves.
#include "pcb/services/source/PCBArchiveExtraction.h"

#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipfileinfo.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextCodec>
#include <QUrl>

#include <optional>

namespace {

using namespace PCBArchiveLimits;

constexpr quint16 kFlagEncrypted = 0x0001;
constexpr quint16 kFlagUtf8Name = 0x0800;
constexpr quint32 kUnixTypeMask = 0xF000;
constexpr quint32 kUnixDirectory = 0x4000;
constexpr quint32 kDosDirectory = 0x10;
constexpr int kEndOfList = -100; // UNZ_END_OF_LIST_OF_FILE

using pcbsource::tr;

// Recovers the name from its raw bytes. Without the UTF-8 flag, UTF-8 is accepted only if encoding
// the decoded text again gives the same bytes. A stray byte 0xFF decodes to U+FFFD, which encodes
// as EF BF BD, so the comparison fails and GB18030 is tried. Plain ASCII passes the first test.
QString decodedName(const QuaZipFileInfo64& info)
{
    if (info.flags & kFlagUtf8Name)
        return info.name;
    const QByteArray stored = info.name.toLatin1();
    const QString utf8 = QString::fromUtf8(stored);
    if (utf8.toUtf8() == stored)
        return utf8;
    QTextCodec* gb18030 = QTextCodec::codecForName("GB18030");
    return gb18030 ? gb18030->toUnicode(stored) : info.name;
}

// Windows treats these names as devices whatever extension follows, so only the part before the
// first dot counts: "nul.top.gbr" is reserved.
bool isReservedDeviceName(const QString& component)
{
    const QString stem = component.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    for (const char* name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == QLatin1String(name))
            return true;
    // The port names are exactly four characters long: "COM1" goes on to the digit test, "COM10"
    // is an ordinary name.
    if (stem.size() != 4 ||
        !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return false;
    // The superscript digits one, two and three also name ports on Windows; "COM0" passes.
    const QChar last = stem.at(3);
    return (last >= QLatin1Char('1') && last <= QLatin1Char('9')) || last == QChar(0x00B9) ||
           last == QChar(0x00B2) || last == QChar(0x00B3);
}

bool isUnsafeComponent(const QString& component)
{
    // Windows drops trailing dots and spaces, so such a name could land on a different file than
    // the one checked.
    if (component == QLatin1String("..") || component.size() > kMaxComponentLength ||
        component.endsWith(QLatin1Char('.')) || component.endsWith(QLatin1Char(' ')))
        return true;
    // Refusing the colon also rules out drive prefixes such as "C:".
    for (const QChar c : component)
        if (c.unicode() < 0x20 || QStringLiteral("<>:|?*\"").contains(c))
            return true;
    return isReservedDeviceName(component);
}

// The normalised entry path, or nothing when the name is unsafe.
std::optional<QString> safeEntryPath(const QString& name)
{
    QString path = name;
    // Backslashes are unified before splitting, so that "a\..\b" shows its ".." component to the
    // check below.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.size() > kMaxPathLength || path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList kept;
    for (const QString& component : path.split(QLatin1Char('/'))) {
        // Empty and "." components are dropped: "a//./b.gbr" becomes "a/b.gbr". A name made up of
        // nothing else, such as "./", yields an empty path rather than nullopt; takeEntry refuses
        // that for files.
        if (component.isEmpty() || component == QLatin1String("."))
            continue;
        if (isUnsafeComponent(component))
            return std::nullopt;
        kept.append(component);
    }
    return kept.join(QLatin1Char('/'));
}

// The high 16 bits of the external attributes hold the Unix mode: 0x41ED0010 shifts to 0x41ED and
// masks to 0x4000, a directory.
quint32 unixType(quint32 attributes)
{
    return (attributes >> 16) & kUnixTypeMask;
}

bool isSpecialFile(quint32 attributes)
{
    // The mask leaves out the top bit, so a regular file (type 0x8000) and an entry without Unix
    // mode (0) both pass. A symbolic link (0xA000) leaves 0x20000000 and counts as special.
    return (attributes & 0x70000000u) != 0 && unixType(attributes) != kUnixDirectory;
}

// Needs the name as stored, because safeEntryPath drops the trailing slash that marks a directory.
bool isDirectoryEntry(const QString& name, quint32 attributes)
{
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) ||
           unixType(attributes) == kUnixDirectory || (attributes & kDosDirectory) != 0;
}

// Skipped entries are passed over without an error, unlike unsafe ones, which refuse the whole
// archive. The "__MACOSX" folder and "._" files hold macOS metadata that can carry a layer's
// suffix.
bool isSkippedEntry(const QString& entryPath)
{
    const QStringList components = entryPath.split(QLatin1Char('/'));
    const QString fileName = components.last();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return components.contains(QLatin1String("__MACOSX")) ||
           fileName.startsWith(QLatin1String("._")) || suffix == QLatin1String("zip") ||
           !PCBSourceService::hasPCBLayerSuffix(fileName) || suffix == QLatin1String("gml");
}

// Copies the current entry to `target`; the error text, empty when sound.
QString copyEntry(QuaZip& zip, const QString& target, const QString& entryPath, qint64 declaredSize)
{
    QuaZipFile entry(&zip);
    QFile out(target);
    if (!entry.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return tr("Cannot extract ZIP entry: %1").arg(entryPath);
    QByteArray buffer(int(kCopyBufferBytes), Qt::Uninitialized);
    qint64 copied = 0;
    qint64 n = 0;
    while ((n = entry.read(buffer.data(), kCopyBufferBytes)) > 0) {
        copied += n;
        // Checked before the write, so an entry that unpacks to more than its declared size puts
        // no more than that size on disk.
        if (copied > declaredSize || out.write(buffer.constData(), n) != n)
            return tr("Cannot completely extract ZIP entry: %1").arg(entryPath);
    }
    // Flushing explicitly brings out write errors, such as a full disk, that buffering would hide
    // until close.
    const bool flushed = out.flush();
    out.close();
    entry.close();
    // The ZIP error is read after close, since the checksum is verified when the entry is closed.
    // A negative `n` is a read error, and a short copy means truncated data.
    if (!flushed || n < 0 || copied != declaredSize || entry.getZipError() != 0)
        return tr("ZIP entry is damaged or could not be written: %1").arg(entryPath);
    return QString();
}

QString sourceKeyPrefix(const QString& archivePath)
{
    const QUrl url = QUrl::fromLocalFile(PCBSourceService::normalizedSourcePath(archivePath));
    return QStringLiteral("zip:") + url.toString(QUrl::FullyEncoded) + QStringLiteral("!/");
}

// One call's walk over the central directory.
class ArchiveWalk
{
public:
    ArchiveWalk(const QString& archivePath, const QString& destination)
        : m_zip(archivePath), m_destination(destination), m_prefix(sourceKeyPrefix(archivePath))
    {
    }

    // On failure removes the numbered folders this walk created; the destination itself stays with
    // the caller.
    bool run(QList<ExtractedPcbEntry>& entries, QString& error, QStringList& plainText)
    {
        error = walk(entries, plainText);
        if (error.isEmpty())
            return true;
        // Nothing half-written stays behind a refused archive.
        for (const QString& folder : m_createdFolders)
            QDir(folder).removeRecursively();
        entries.clear();
        plainText.clear();
        return false;
    }

private:
    QString walk(QList<ExtractedPcbEntry>& entries, QStringList& plainText)
    {
        // Has to be set before any entry name is read, because decodedName relies on one character
        // per stored byte.
        m_zip.setFileNameCodec("ISO-8859-1");
        if (!m_zip.open(QuaZip::mdUnzip))
            return tr("Cannot open the ZIP file.");
        const int count = m_zip.getEntriesCount();
        if (count < 0 || count > kMaxEntries)
            return tr("The ZIP file is invalid or contains more than %1 entries.").arg(kMaxEntries);

        int position = 0;
        // The position advances for directories and skipped entries too, so folder numbers may
        // have gaps: layers at positions 1 and 3 with a directory between them go to folders 1 and
        // 3.
        for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile()) {
            ++position;
            QuaZipFileInfo64 info;
            if (position > kMaxEntries || !m_zip.getCurrentFileInfo(&info))
                return tr("Cannot read the ZIP file directory.");
            const QString failure = takeEntry(position, info, entries, plainText);
            if (!failure.isEmpty())
                return failure;
        }
        // Running off the end of the list is the normal way out of the loop. Any other error, or a
        // walk that met fewer or more entries than the archive declares, counts as damage.
        const int zipError = m_zip.getZipError();
        if (position != count || (zipError != 0 && zipError != kEndOfList))
            return tr("The ZIP file directory is damaged.");
        if (entries.isEmpty())
            return tr("The ZIP contains no supported Gerber or drill files. Nested ZIP files are "
                      "not imported.");
        return QString();
    }

    QString takeEntry(int position, const QuaZipFileInfo64& info, QList<ExtractedPcbEntry>& entries,
                      QStringList& plainText)
    {
        const QString name = decodedName(info);
        const std::optional<QString> entryPath = safeEntryPath(name);
        if (!entryPath || isSpecialFile(info.externalAttr))
            return tr("The ZIP contains an unsafe path or a special file: %1").arg(name);
        if (info.flags & kFlagEncrypted)
            return tr("Encrypted ZIP files are not supported.");
        if (info.method != 0 && info.method != 8)
            return tr("Unsupported ZIP compression method: %1").arg(name);
        // The declared size is an unsigned 64-bit number that could turn negative in the cast.
        // Capping it at one byte over the total limit keeps it positive and still too large for
        // the test below.
        const qint64 size =
            qint64(qMin<quint64>(info.uncompressedSize, quint64(kMaxTotalBytes) + 1));
        // Subtracting from the limit avoids overflow in a sum. With 200 MiB already counted 56 MiB
        // remain, so a 60 MiB entry is refused although it is under the per-file limit.
        if (size > kMaxEntryBytes || size > kMaxTotalBytes - m_total)
            return tr("The ZIP exceeds the extraction limit (64 MiB per file, 256 MiB total).");
        // Counted ahead of the directory and skip tests, so entries that are not extracted use up
        // the total as well.
        m_total += size;
        if (isDirectoryEntry(name, info.externalAttr))
            return QString();
        // Case folding makes "Top.gbr" and "top.GBR" duplicates. As this precedes the skip test,
        // duplicate paths among ignored files refuse the archive too.
        const QString folded = entryPath->toCaseFolded();
        if (folded.isEmpty() || m_seen.contains(folded))
            return tr("The ZIP contains duplicate or empty file paths: %1").arg(name);
        m_seen.insert(folded);
        if (isSkippedEntry(*entryPath))
            return QString();

        // A folder per position keeps equal file names from different archive directories apart.
        const QString folder = m_destination + QLatin1Char('/') + QString::number(position);
        if (!QDir().mkpath(folder))
            return tr("Cannot create the temporary extraction directory.");
        // Recorded before the copy, so that run() also removes the folder of an entry whose copy
        // fails.
        m_createdFolders.append(folder);
        const QString fileName = entryPath->section(QLatin1Char('/'), -1);
        const QString target = folder + QLatin1Char('/') + fileName;
        const QString copyError = copyEntry(m_zip, target, *entryPath, size);
        if (!copyError.isEmpty())
            return copyError;

        // The text check needs the unpacked file. A ".txt" without layer data is reported by entry
        // path and its copy stays in the folder; it is no error.
        if (QFileInfo(fileName).suffix().toLower() == QLatin1String("txt") &&
            !looksLikePcbText(target)) {
            if (!plainText.contains(*entryPath))
                plainText.append(*entryPath);
            return QString();
        }
        // Slashes are exempt from the encoding, so the key keeps the entry's directory structure.
        const QString key =
            m_prefix + QString::fromLatin1(QUrl::toPercentEncoding(*entryPath, "/"));
        entries.append({target, key, *entryPath});
        return QString();
    }

    QuaZip m_zip;
    QString m_destination;
    QString m_prefix;
    QSet<QString> m_seen;
    qint64 m_total = 0;
    QStringList m_createdFolders;
};

} // namespace

bool extractPcbArchive(const QString& archivePath, const QString& destination,
                       QList<ExtractedPcbEntry>& entries, QString& error,
                       QStringList& plainTextEntries)
{
    entries.clear();
    error.clear();
    plainTextEntries.clear();
    // Each call gets a fresh walk, so the seen paths and the running total start empty.
    return ArchiveWalk(archivePath, destination).run(entries, error, plainTextEntries);
}

bool looksLikePcbText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Upper-casing makes the searches below case-insensitive; a marker beyond the first 64 KiB is
    // not found.
    const QByteArray text = file.read(kCopyBufferBytes).trimmed().toUpper();
    QByteArray head = text;
    // An Excellon file may open with "%" lines, so "%", a line break and "M48" still lead to the
    // header.
    while (head.startsWith('%'))
        head = head.mid(1).trimmed();
    const int lineEnd = head.indexOf('\n');
    // M48 has to stand alone on its line; trimming removes the carriage return of a CRLF file.
    if ((lineEnd < 0 ? head : head.left(lineEnd)).trimmed() == "M48")
        return true;
    if (!text.contains("%FS"))
        return false;
    // A format statement alone is not enough: the units must be stated too, by %MO or by the older
    // G70/G71 codes.
    return text.contains("%MO") || text.contains("G70*") || text.contains("G71*");
}

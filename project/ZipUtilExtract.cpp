// Unpacking and queries: extractAll, both extractFile forms, getFileList,
// fileExistsInZip. Archives come from outside: what unpacking may write is
// bounded, and a refused archive leaves the destination as it was.
#include "project/ZipUtil.h"

#include "project/ZipStreamCopy.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipfileinfo.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

ZipUtil::ExtractLimits& limitsInForce()
{
    static ZipUtil::ExtractLimits limits;
    return limits;
}

bool openForReading(QuaZip& zip, const char* operation, const QString& zipPath)
{
    zip.setFileNameCodec("UTF-8");
    if (zip.open(QuaZip::mdUnzip))
        return true;
    qWarning() << operation << "打开ZIP文件失败:" << zipPath;
    return false;
}

// The entry's place below `root`, or an empty text when its name is
// absolute or leads outside `root` (archives come from outside).
QString containedTarget(const QString& root, const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith('\\'))
        return QString();
    const QString target = QDir::cleanPath(root + "/" + name);
    if (!target.startsWith(root + "/"))
        return QString();
    return target;
}

bool goToEntry(QuaZip& zip, const QString& zipPath, const QString& nameInZip)
{
    if (zip.setCurrentFile(nameInZip, QuaZip::csSensitive))
        return true;
    qWarning() << zipPath << "ZIP中未找到文件:" << nameInZip;
    return false;
}

// The nearest folder at or above `path` that exists: the volume that will
// hold the files, asked before the destination is made.
QString existingFolder(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

// How much one extraction may write, and the sentence for going past it.
struct Budget
{
    qint64 bytes = 0;
    qint64 entries = 0;
    qint64 available = -1; // set when the free space, not the limit, sets `bytes`

    QString tooManyEntries() const
    {
        return ZipUtil::tr("The archive holds more than %1 entries.").arg(entries);
    }
    QString tooManyBytes() const
    {
        if (available >= 0)
            return ZipUtil::tr("Not enough disk space to unpack the archive: %1 bytes available.")
                .arg(available);
        return ZipUtil::tr("The archive unpacks to more than %1 bytes.").arg(bytes);
    }
};

Budget budgetFor(const QString& destination)
{
    const ZipUtil::ExtractLimits limits = ZipUtil::extractLimits();
    Budget budget;
    budget.bytes = std::max<qint64>(0, limits.maxTotalBytes);
    budget.entries = std::max<qint64>(0, limits.maxEntries);
    const qint64 available = ZipUtil::__availableBytes(existingFolder(destination));
    if (available >= 0 && available - ZipUtil::kFreeSpaceMargin < budget.bytes) {
        budget.bytes = std::max<qint64>(0, available - ZipUtil::kFreeSpaceMargin);
        budget.available = available;
    }
    return budget;
}

// What the central directory says, read before anything is written.
struct Entry
{
    QString name;
    quint64 size = 0; // declared, uncompressed
};

// The entries in archive order, or an error when the directory is damaged
// or declares more entries or bytes than the budget allows. The declared
// count is checked before the directory is walked, so a huge one is never
// read into memory.
bool readDirectory(QuaZip& zip, const Budget& budget, QList<Entry>& entries, QString& error)
{
    if (zip.getEntriesCount() > budget.entries) {
        error = budget.tooManyEntries();
        return false;
    }
    const QString damaged = ZipUtil::tr("The archive's table of contents is damaged.");
    quint64 declared = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            error = damaged;
            return false;
        }
        if (entries.size() >= budget.entries) {
            error = budget.tooManyEntries();
            return false;
        }
        // Each size is at most the budget before it is added, so the sum
        // cannot wrap.
        if (info.uncompressedSize > quint64(budget.bytes) ||
            (declared += info.uncompressedSize) > quint64(budget.bytes)) {
            error = budget.tooManyBytes();
            return false;
        }
        entries.append({info.name, info.uncompressedSize});
    }
    if (zip.getZipError() != UNZ_OK) {
        error = damaged;
        return false;
    }
    return true;
}

// One extraction: files go to temporary names beside their targets and
// are renamed into place by commit(); until then the destructor takes back
// every temporary file and every folder this extraction made.
class Extraction
{
public:
    explicit Extraction(const Budget& budget) : budget(budget) {}
    ~Extraction() { rollBack(); }
    Extraction(const Extraction&) = delete;
    Extraction& operator=(const Extraction&) = delete;

    // mkpath that remembers the outermost folder it made.
    bool makeFolder(const QString& path)
    {
        for (QString at = path; !at.isEmpty(); at = QFileInfo(at).absolutePath()) {
            if (pendingFiles.contains(at))
                return fail(
                    ZipUtil::tr("The archive names %1 both as a file and as a folder.").arg(at));
            if (QFileInfo(at).absolutePath() == at)
                break;
        }
        QString outermost;
        for (QString at = path; !QFileInfo::exists(at); at = QFileInfo(at).absolutePath())
            outermost = at;
        if (!QDir().mkpath(path))
            return fail(ZipUtil::tr("Cannot create the folder %1.").arg(path));
        if (!outermost.isEmpty())
            madeFolders.append(outermost);
        return true;
    }

    // Copies the current entry of `zip` to a temporary file for `target`,
    // counting the bytes as they come out of the inflater: the declared size
    // was checked already, but it is outside input.
    bool writeEntry(QuaZip& zip, const Entry& entry, const QString& target)
    {
        if (QFileInfo(target).isDir())
            return fail(
                ZipUtil::tr("The archive names %1 both as a file and as a folder.").arg(target));
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            return fail(ZipUtil::tr("The archive entry %1 cannot be read.").arg(entry.name));
        QFile out;
        if (!openTemporary(target, out))
            return fail(ZipUtil::tr("Cannot write %1: %2").arg(target, out.errorString()));
        pending.append({out.fileName(), target});
        pendingFiles.insert(target);

        qint64 entryBytes = 0;
        for (;;) {
            const qint64 room = budget.bytes - written;
            // One byte past the room is enough to know the budget is spent.
            const QByteArray piece = in.read(std::min(ZipStreamCopy::kChunk, room + 1));
            if (piece.isEmpty())
                break;
            if (piece.size() > room)
                return fail(budget.tooManyBytes());
            if (out.write(piece) != piece.size())
                return fail(ZipUtil::tr("Cannot write %1: %2").arg(target, out.errorString()));
            written += piece.size();
            entryBytes += piece.size();
        }
        const bool readFailed = in.getZipError() != UNZ_OK;
        in.close(); // checks the CRC once the entry has been read to its end
        if (readFailed || in.getZipError() != UNZ_OK || quint64(entryBytes) != entry.size)
            return fail(ZipUtil::tr("The archive entry %1 is damaged.").arg(entry.name));
        if (!out.flush())
            return fail(ZipUtil::tr("Cannot write %1: %2").arg(target, out.errorString()));
        out.close();
        return true;
    }

    // Renames every file into place, in archive order (a later entry of
    // the same name wins, as it would written in place).
    bool commit()
    {
        while (!pending.isEmpty()) {
            const auto [temporary, target] = pending.takeFirst();
            // rename() replaces an older file in one step; QFile::rename
            // would refuse.
            if (std::rename(QFile::encodeName(temporary).constData(),
                            QFile::encodeName(target).constData()) != 0) {
                QFile::remove(temporary);
                return fail(ZipUtil::tr("Cannot write %1.").arg(target));
            }
        }
        madeFolders.clear();
        return true;
    }

    const QString& error() const { return failure; }

private:
    bool fail(const QString& why)
    {
        failure = why;
        return false;
    }

    static bool openTemporary(const QString& target, QFile& file)
    {
        const QFileInfo info(target);
        for (;;) {
            file.setFileName(
                QStringLiteral("%1/.%2.part-%3")
                    .arg(info.absolutePath(), info.fileName())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return true;
            if (file.error() != QFileDevice::OpenError || !QFileInfo::exists(file.fileName()))
                return false;
        }
    }

    void rollBack()
    {
        for (const auto& file : std::as_const(pending))
            QFile::remove(file.first);
        pending.clear();
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir(*it).removeRecursively();
        madeFolders.clear();
    }

    const Budget budget;
    qint64 written = 0;
    QList<QPair<QString, QString>> pending; // temporary name, target
    QSet<QString> pendingFiles;
    QStringList madeFolders;
    QString failure;
};

bool extractInto(const QString& zipPath, const QString& destDir, bool createFolders,
                 QString& errorText)
{
    errorText.clear();
    QuaZip zip(zipPath);
    if (!openForReading(zip, "extractAll", zipPath)) {
        errorText = ZipUtil::tr("Cannot open the archive %1.").arg(zipPath);
        return false;
    }
    const QString root = QDir::cleanPath(QFileInfo(destDir).absoluteFilePath());
    const Budget budget = budgetFor(root);
    QList<Entry> entries;
    if (!readDirectory(zip, budget, entries, errorText)) {
        qWarning() << "extractAll: refused" << zipPath << errorText;
        return false;
    }

    Extraction extraction(budget);
    bool ok = !createFolders || extraction.makeFolder(root);
    int index = 0;
    for (bool more = ok && zip.goToFirstFile(); ok && more; more = zip.goToNextFile(), ++index) {
        // The walk meets the entries the directory listed, in its order.
        if (index >= entries.size())
            break;
        const Entry& entry = entries[index];
        const QString target = containedTarget(root, entry.name);
        if (target.isEmpty()) {
            qWarning() << "extractAll: entry outside the destination passed over:" << entry.name;
            continue;
        }
        if (entry.name.endsWith('/')) {
            ok = extraction.makeFolder(target);
            continue;
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (createFolders)
            ok = extraction.makeFolder(folder);
        else if (!QFileInfo(folder).isDir()) {
            qWarning() << "extractAll: entry without its folder passed over:" << entry.name;
            continue;
        }
        ok = ok && extraction.writeEntry(zip, entry, target);
    }
    ok = ok && extraction.commit();
    if (!ok) {
        errorText = extraction.error();
        qWarning() << "extractAll: refused" << zipPath << errorText;
    }
    return ok;
}

} // namespace

void ZipUtil::setExtractLimits(const ExtractLimits& limits)
{
    limitsInForce() = limits;
}

ZipUtil::ExtractLimits ZipUtil::extractLimits()
{
    return limitsInForce();
}

bool ZipUtil::__extractAll(const QString& zipPath, const QString& destDir, bool createFolders,
                           QString& errorText)
{
    return extractInto(zipPath, destDir, createFolders, errorText);
}

bool ZipUtil::extractAll(const QString& zipPath, const QString& destDir, QString& errorText)
{
    return extractInto(zipPath, destDir, true, errorText);
}

bool ZipUtil::extractAll(const QString& zipPath, const QString& destDir)
{
    QString errorText;
    return extractInto(zipPath, destDir, true, errorText);
}

bool ZipUtil::extractFile(const QString& zipPath, const QString& nameInZip,
                          const QString& outputPath)
{
    QuaZip zip(zipPath);
    if (!openForReading(zip, "extractFile", zipPath) || !goToEntry(zip, zipPath, nameInZip))
        return false;
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info))
        return false;
    const QString target = QFileInfo(outputPath).absoluteFilePath();
    const Budget budget = budgetFor(QFileInfo(target).absolutePath());
    if (info.uncompressedSize > quint64(budget.bytes)) {
        qWarning() << "extractFile: refused" << nameInZip << budget.tooManyBytes();
        return false;
    }
    Extraction extraction(budget);
    if (!extraction.makeFolder(QFileInfo(target).absolutePath()) ||
        !extraction.writeEntry(zip, {nameInZip, info.uncompressedSize}, target) ||
        !extraction.commit()) {
        qWarning() << "extractFile: refused" << nameInZip << extraction.error();
        return false;
    }
    return true;
}

bool ZipUtil::extractFile(const QString& zipPath, const QString& nameInZip, QByteArray& data)
{
    QuaZip zip(zipPath);
    if (!openForReading(zip, "extractFile", zipPath) || !goToEntry(zip, zipPath, nameInZip))
        return false;
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info))
        return false;
    if (info.uncompressedSize > quint64(kMaxInMemoryEntry)) {
        qWarning() << "extractFile: entry too large to read into memory:" << nameInZip
                   << info.uncompressedSize;
        return false;
    }
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly)) {
        qWarning() << "读取ZIP中的文件流失败:" << nameInZip;
        return false;
    }
    // The stored size may lie: never hold more than the limit.
    QByteArray content;
    for (QByteArray piece = entry.read(1 << 20); !piece.isEmpty(); piece = entry.read(1 << 20)) {
        if (content.size() + piece.size() > kMaxInMemoryEntry) {
            qWarning() << "extractFile: entry too large to read into memory:" << nameInZip;
            return false;
        }
        content.append(piece);
    }
    const bool readFailed = entry.getZipError() != UNZ_OK;
    entry.close(); // checks the CRC once the entry has been read to its end
    if (readFailed || entry.getZipError() != UNZ_OK ||
        quint64(content.size()) != info.uncompressedSize) {
        qWarning() << "extractFile: the archive entry is damaged:" << nameInZip;
        return false;
    }
    data = content;
    return true;
}

QStringList ZipUtil::getFileList(const QString& zipPath)
{
    QuaZip zip(zipPath);
    if (!openForReading(zip, "getFileList", zipPath))
        return QStringList();
    QStringList names;
    for (const QString& name : zip.getFileNameList())
        if (!name.endsWith('/'))
            names.append(name);
    return names;
}

bool ZipUtil::fileExistsInZip(const QString& zipPath, const QString& nameInZip)
{
    QuaZip zip(zipPath);
    if (!openForReading(zip, "fileExistsInZip", zipPath))
        return false;
    return zip.setCurrentFile(nameInZip, QuaZip::csSensitive);
}

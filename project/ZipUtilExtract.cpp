// Unpacking and queries: extractAll, both extractFile forms, getFileList,
// fileExistsInZip.
#include "ZipUtil.h"

#include "ZipStreamCopy.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipfileinfo.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

} // namespace

bool ZipUtil::extractAll(const QString& zipPath, const QString& destDir)
{
    if (!QDir(destDir).exists() && !QDir().mkpath(destDir)) {
        qWarning() << "创建解压目录失败:" << destDir;
        return false;
    }
    QuaZip zip(zipPath);
    if (!openForReading(zip, "extractAll", zipPath))
        return false;
    const QString root = QDir::cleanPath(QFileInfo(destDir).absoluteFilePath());
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            continue;
        const QString target = containedTarget(root, info.name);
        if (target.isEmpty()) {
            qWarning() << "extractAll: entry outside the destination passed over:" << info.name;
            continue;
        }
        if (info.name.endsWith('/')) {
            QDir().mkpath(target);
            continue;
        }
        __ensureParentDirExists(target);
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly)) {
            qWarning() << "打开ZIP内部文件失败:" << info.name;
            continue;
        }
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly)) {
            qWarning() << "在目标位置创建文件失败:" << target;
            continue;
        }
        ZipStreamCopy::copy(entry, out);
    }
    zip.close();
    return true;
}

bool ZipUtil::extractFile(const QString& zipPath, const QString& nameInZip,
                          const QString& outputPath)
{
    QuaZip zip(zipPath);
    if (!openForReading(zip, "extractFile", zipPath) || !goToEntry(zip, zipPath, nameInZip))
        return false;
    if (!__ensureParentDirExists(outputPath))
        return false;
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly)) {
        qWarning() << "读取ZIP中的文件流失败:" << nameInZip;
        return false;
    }
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning() << "创建提取文件失败:" << outputPath;
        return false;
    }
    ZipStreamCopy::copy(entry, out);
    return true;
}

bool ZipUtil::extractFile(const QString& zipPath, const QString& nameInZip, QByteArray& data)
{
    QuaZip zip(zipPath);
    if (!openForReading(zip, "extractFile", zipPath) || !goToEntry(zip, zipPath, nameInZip))
        return false;
    QuaZipFileInfo64 info;
    if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(kMaxInMemoryEntry)) {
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
    if (entry.getZipError() != 0) {
        qWarning() << "读取ZIP中的文件流失败:" << nameInZip;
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

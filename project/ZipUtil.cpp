// Packing: compressDirWithError and its helpers, compressFiles, addFileToZip.
#include "project/ZipUtil.h"

#include "geometry/SafeFileWrite.h"
#include "project/ZipStreamCopy.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>
#include <quazip5/quazipnewinfo.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

namespace {

ZipUtil::FreeSpaceQuery& freeSpaceQuery()
{
    static ZipUtil::FreeSpaceQuery query;
    return query;
}

qint64 availableBytes(const QString& folder)
{
    if (freeSpaceQuery())
        return freeSpaceQuery()(folder);
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void prepareForWriting(QuaZip& zip)
{
    zip.setFileNameCodec("UTF-8");
    zip.setZip64Enabled(true);
}

// The archive is written through a device of this side's own, left open by
// the zip library: that library closes a device it opened itself without
// looking at the result, so a failed last flush would pass unseen. The
// archive counts as written only when the device was used, took every byte
// and the file on the disk holds as many bytes as were written.
bool finishArchiveDevice(QFile& device)
{
    if (!device.isOpen())
        return false;
    const bool sequential = device.isSequential(); // a device or a pipe: no position
    const bool flushed = device.flush();
    const qint64 written = device.pos();
    device.close();
    if (!flushed || device.error() != QFileDevice::NoError)
        return false;
    return sequential || (written > 0 && QFileInfo(device.fileName()).size() == written);
}

// The archive's present bytes, as the start of its replacement.
bool copyInto(Utility::SafeFileWrite& target, const QString& path)
{
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = original.read(1 << 20)).isEmpty()) {
        if (!target.write(chunk.constData(), std::size_t(chunk.size())))
            return false;
    }
    return original.error() == QFileDevice::NoError;
}

// A new deflated entry at zlib's default level, not raw.
bool openEntry(QuaZipFile& entry, const QString& name, const QString& sourcePath)
{
    return entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name, sourcePath), nullptr, 0, Z_DEFLATED,
                      Z_DEFAULT_COMPRESSION, false, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
}

// Copies a source file into a new entry. False only when the archive itself
// failed (a write or the entry's close); an unreadable or refused source is
// left out as the callers want.
bool addSourceFile(QuaZip& zip, const QString& sourcePath, const QString& name,
                   const char* refusedLog)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "打开文件失败:" << QFileInfo(sourcePath).absoluteFilePath();
        return true;
    }
    QuaZipFile entry(&zip);
    if (!openEntry(entry, name, sourcePath)) {
        if (refusedLog)
            qWarning() << refusedLog << name;
        return true;
    }
    const bool copied = ZipStreamCopy::copy(source, entry);
    entry.close();
    return copied && entry.getZipError() == 0;
}

// Pre-order walk with sorted entries so that archives come out the same on
// every run. A link to a folder is stored as a folder but not followed.
bool addTree(QuaZip& zip, const QString& root, const QString& dir)
{
    const QDir folder(dir);
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& item : entries) {
        const QString name = QDir(root).relativeFilePath(item.absoluteFilePath());
        if (item.isDir()) {
            QuaZipFile entry(&zip);
            if (openEntry(entry, name + "/", item.absoluteFilePath()))
                entry.close();
            if (!item.isSymLink() && !addTree(zip, root, item.absoluteFilePath()))
                return false;
        } else if (!addSourceFile(zip, item.absoluteFilePath(), name, nullptr)) {
            return false;
        }
    }
    return true;
}

} // namespace

void ZipUtil::setFreeSpaceQuery(FreeSpaceQuery query)
{
    freeSpaceQuery() = std::move(query);
}

qint64 ZipUtil::__availableBytes(const QString& folder)
{
    return availableBytes(folder);
}

ZipUtil::CompressResult ZipUtil::compressDirWithError(const QString& sourceDir,
                                                      const QString& zipPath)
{
    CompressResult result;
    auto fail = [&](int code, const QString& message, const QString& path) {
        result.success = false;
        result.errorCode = code;
        result.errorMessage = message;
        result.errorPath = path.isEmpty() ? zipPath : path;
        qWarning() << "compressDir failed:" << code << message << result.errorPath;
        return result;
    };

    if (!QFileInfo(sourceDir).isDir())
        return fail(SourceNotFound, tr("Source directory not found: %1").arg(sourceDir), sourceDir);

    const QFileInfo target(zipPath);
    const QString parent = target.absolutePath();
    if (!QDir(parent).exists() && !QDir().mkpath(parent))
        return fail(CreateDirFailed, tr("Cannot create directory: %1").arg(parent), parent);
    if (!QFileInfo(parent).isWritable())
        return fail(PermissionDenied, tr("Destination folder is not writable: %1").arg(parent),
                    parent);

    if (target.exists()) {
        if (!target.isWritable())
            return fail(PermissionDenied, tr("Target file is read-only: %1").arg(zipPath), zipPath);
        QFile existing(zipPath);
        if (!existing.open(QIODevice::Append)) {
            const int code = existing.error() == QFileDevice::PermissionsError ? PermissionDenied
                                                                               : TargetOpenFailed;
            return fail(code, existing.errorString(), zipPath);
        }
        existing.close();
    }

    const qint64 required = __calculateDirSize(sourceDir) + 10485760;
    const qint64 available = availableBytes(parent);
    if (available >= 0 && available < required)
        return fail(InsufficientSpace,
                    tr("Available: %1 bytes, required: ~%2 bytes").arg(available).arg(required),
                    zipPath);

    Utility::SafeFileWrite file(QFile::encodeName(zipPath).toStdString());
    if (!file.open())
        return fail(ArchiveFailed,
                    tr("Failed to create compressed file, error code: %1").arg(file.errorNumber()),
                    zipPath);
    QFile device(QFile::decodeName(file.workPath().c_str()));
    QuaZip zip(&device);
    zip.setAutoClose(false);
    prepareForWriting(zip);
    if (!zip.open(QuaZip::mdCreate)) {
        qWarning() << "创建ZIP文件失败:" << zipPath;
        return fail(ArchiveFailed,
                    tr("Failed to create compressed file, error code: %1").arg(zip.getZipError()),
                    zipPath);
    }
    // A failed write inside an entry need not show in the close code.
    const bool written = addTree(zip, QFileInfo(sourceDir).absoluteFilePath(), sourceDir);
    zip.close();
    const int closeError = zip.getZipError();
    const bool reachedFile = finishArchiveDevice(device);
    if (!written || closeError != 0 || !reachedFile)
        return fail(ArchiveFailed,
                    tr("Failed to compress file, error code: %1")
                        .arg(closeError != 0 ? closeError : ZIP_ERRNO),
                    zipPath);

    if (!file.commit()) {
        const int error = file.errorNumber();
        const int code = (error == EACCES || error == EPERM) ? PermissionDenied : TargetOpenFailed;
        return fail(code, QString::fromLocal8Bit(std::strerror(error)), zipPath);
    }
    result.success = true;
    result.errorCode = NoError;
    result.errorMessage.clear();
    result.errorPath.clear();
    return result;
}

bool ZipUtil::compressDir(const QString& sourceDir, const QString& zipPath)
{
    return compressDirWithError(sourceDir, zipPath).success;
}

bool ZipUtil::compressFiles(const QStringList& files, const QString& zipPath)
{
    if (files.isEmpty()) {
        qWarning() << "没有要压缩的文件";
        return false;
    }
    if (!__ensureParentDirExists(zipPath))
        return false;
    Utility::SafeFileWrite target(QFile::encodeName(zipPath).toStdString());
    if (!target.open()) {
        qWarning() << "创建ZIP文件失败:" << zipPath;
        return false;
    }
    QFile device(QFile::decodeName(target.workPath().c_str()));
    QuaZip zip(&device);
    zip.setAutoClose(false);
    prepareForWriting(zip);
    if (!zip.open(QuaZip::mdCreate)) {
        qWarning() << "创建ZIP文件失败:" << zipPath;
        return false;
    }
    bool written = true;
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) {
            qWarning() << "文件不存在:" << file;
            continue;
        }
        written =
            addSourceFile(zip, file, QFileInfo(file).fileName(), "写入ZIP内容失败:") && written;
    }
    zip.close();
    const int closeError = zip.getZipError();
    return finishArchiveDevice(device) && written && closeError == 0 && target.commit();
}

bool ZipUtil::compressFile(const QString& file, const QString& zipPath)
{
    return compressFiles(QStringList{file}, zipPath);
}

bool ZipUtil::addFileToZip(const QString& zipPath, const QString& file, const QString& nameInZip)
{
    if (!QFileInfo::exists(zipPath))
        return compressFile(file, zipPath);
    if (!QFileInfo::exists(file)) {
        qWarning() << "文件不存在:" << file;
        return false;
    }
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "打开文件失败:" << file;
        return false;
    }
    // Appending rewrites the archive's directory at its end: done in place,
    // a failure halfway would leave neither the old archive nor the new one.
    // The entry is added to a copy that replaces the archive only once it
    // was written whole.
    Utility::SafeFileWrite target(QFile::encodeName(zipPath).toStdString());
    if (!QFileInfo(zipPath).isFile() || !target.open() || !copyInto(target, zipPath)) {
        qWarning() << "追加模式打开ZIP文件失败:" << zipPath;
        return false;
    }
    QFile device(QFile::decodeName(target.workPath().c_str()));
    QuaZip zip(&device);
    zip.setAutoClose(false);
    prepareForWriting(zip);
    if (!zip.open(QuaZip::mdAdd)) {
        qWarning() << "追加模式打开ZIP文件失败:" << zipPath;
        return false;
    }
    const QString name = nameInZip.isEmpty() ? QFileInfo(file).fileName() : nameInZip;
    QuaZipFile entry(&zip);
    if (!openEntry(entry, name, file)) {
        qWarning() << "在ZIP中创建文件节点失败:" << name;
        zip.close();
        return false;
    }
    const bool copied = ZipStreamCopy::copy(source, entry);
    entry.close();
    const bool entryOk = copied && entry.getZipError() == 0;
    zip.close();
    const int closeError = zip.getZipError();
    return finishArchiveDevice(device) && entryOk && closeError == 0 && target.commit();
}

bool ZipUtil::__ensureParentDirExists(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QDir(folder).exists() || QDir().mkpath(folder))
        return true;
    qWarning() << "创建目录失败:" << folder;
    return false;
}

qint64 ZipUtil::__calculateDirSize(const QString& dir)
{
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString ZipUtil::__getRelativePath(const QString& baseDir, const QString& path)
{
    return QDir(baseDir).relativeFilePath(path);
}

int ZipUtil::__mapFileError(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::WriteError:
        return InsufficientSpace;
    case QFileDevice::ResourceError:
        return Interrupted;
    case QFileDevice::PermissionsError:
        return PermissionDenied;
    default:
        return OtherError;
    }
}

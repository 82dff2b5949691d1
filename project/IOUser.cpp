/*
 * Static helpers over QFile and QDir that hold no state, so calls need no set order. Both write
 * variants end in writeTruncated and differ only in whether a missing folder is created first. The
 * two folder walks call themselves for each real subfolder and stop at links, so a link cycle
 * cannot trap them.
 */
#include "project/IOUser.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Opening already empties the file, so a write that fails afterwards has lost the old content.
bool writeTruncated(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << path << "file open failed";
        return false;
    }
    const bool written = file.write(data) == data.size();
    file.close();
    if (!written)
        qDebug() << path << "file write failed";
    // QFile buffers its writes, so a full disk may show up only when close() flushes; the error is
    // therefore read after closing.
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

bool IOUser::DelDir(const QString& folder)
{
    qDebug() << "CLEAR PATH" << folder;
    // QDir takes an empty path as the working directory, whose entries would otherwise be deleted.
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    if (!dir.exists())
        return true;
    // Broken links are listed only with System.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Drives |
                                                    QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        qDebug() << entry.fileName();
        // isDir() follows links, so the link test has to come first; without it the contents of a
        // linked folder would be deleted.
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
        else
            DelDir(entry.absoluteFilePath());
    }
    // Failed removals above are not tracked: whatever is left keeps the folder from being empty,
    // so this rmdir fails and gives the result.
    return QDir().rmdir(QFileInfo(folder).absoluteFilePath());
}

QStringList IOUser::dirFileList(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        qDebug() << folder << "is not exists";
        return QStringList();
    }
    QStringList files;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // Paths are built on the folder as passed in, so a relative folder gives relative paths.
        const QString path = folder + "/" + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                files += dirFileList(path);
        } else {
            files.append(path);
        }
    }
    return files;
}

bool IOUser::fileWrite(const QString& path, const QByteArray& data, int mode)
{
    if (mode == MODEL::fileWrite)
        return fileWriteFile(path, data);
    if (mode == MODEL::pathWrite)
        return fileWritePath(path, data);
    return false;
}

bool IOUser::fileWriteFile(const QString& path, const QByteArray& data)
{
    // Only logged; the write below still creates the file if its folder is there.
    if (!QFileInfo::exists(path))
        qDebug() << path << "file is not exists";
    return writeTruncated(path, data);
}

bool IOUser::fileWritePath(const QString& path, const QByteArray& data)
{
    if (!QFileInfo::exists(path)) {
        qDebug() << path << "file is not exists";
        // For "out/a/b.txt" the folder "out/a" is created; "b.txt" and "/b.txt" name none to
        // create. A failed mkpath shows up as the open failure in writeTruncated.
        const int slash = path.lastIndexOf('/');
        if (slash >= 0) {
            const QString folder = path.left(slash);
            qDebug() << "create path:" << folder;
            if (!folder.isEmpty())
                QDir().mkpath(folder);
        }
    }
    return writeTruncated(path, data);
}

QByteArray IOUser::fileRead(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        qDebug() << "FILE NOT EXISTS" << path;
        return QByteArray();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "FILE OPEN FAILED" << path;
        return QByteArray();
    }
    // An empty file gives the same result as a failed read.
    return file.readAll();
}

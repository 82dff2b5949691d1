#pragma once
// An older set of archive operations on Qt's own ZIP reader and writer,
// beside ZipUtil. Every operation is static and reports through its result;
// progress and problems go to the log as debug lines. Archives are written
// through SafeFileWrite, replacing the target only when complete. Unpacking
// and reading an entry go through ZipUtil: within its extraction limits, all
// or nothing, never outside the destination folder.

#include "project/IOUser.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ZipUser : public IOUser
{
public:
    // One file to pack: its source path and its entry name.
    struct PF
    {
        QString path;
        QString name;
    };

    // A new archive holding one entry; true when the archive exists.
    static bool inputZip(const QString& zipPath, const QString& name, const QByteArray& data);
    // These need an existing archive, which is rewritten holding the
    // readable files (each under its last path segment, or the record's
    // name); with nothing readable it stays as it was.
    static bool inputZip(const QString& zipPath, const QString& file);
    static bool inputZip(const QString& zipPath, const QStringList& files);
    static bool inputZip(const QString& zipPath, const QList<PF>& files);

    // Writes file entries below `folder`, whose subfolders must exist (folder
    // entries create them). False when the archive is missing, unreadable
    // or refused (ZipUtil::extractAll); nothing is written then.
    static bool decompressionZip(const QString& zipPath, const QString& folder);
    // As decompressionZip, creating the folders a file entry needs.
    static bool decompressionZipR(const QString& zipPath, const QString& folder);
    // Every file below `folder`, named by its path relative to it; empty
    // folders are not stored.
    static bool compressZip(const QString& folder, const QString& zipPath);

    // All entry paths, folders included, in archive order.
    static QStringList showZipFile(const QString& zipPath);
    // Unpack into `workDir`, add the file (or the bytes as `name`), rebuild
    // the archive from the whole of `workDir`. False, the archive untouched,
    // when an existing archive cannot be unpacked.
    static bool addFile(const QString& zipPath, const QString& file, const QString& workDir);
    static bool addFile(const QString& zipPath, const QString& name, const QByteArray& data,
                        const QString& workDir);
    // Only unpacks the archive into `otherDir`; true.
    static bool addFileToAnother(const QString& zipPath, const QString& name,
                                 const QByteArray& data, const QString& workDir,
                                 const QString& otherDir);
    // File entries only, in archive order.
    static QStringList zipFileList(const QString& zipPath);
    // The entry's content (at most ZipUtil::kMaxInMemoryEntry bytes); empty
    // when it is missing, damaged or larger.
    static QByteArray readZipFile(const QString& zipPath, const QString& entry);
};

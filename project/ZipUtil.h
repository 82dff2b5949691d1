#pragma once
// Packs folders and files into ZIP archives and unpacks them (QuaZip).
// Every archive is read and written with UTF-8 entry names; written entries
// are deflated at zlib's default level with Zip64 enabled and take the time
// and permissions of their source. Entry names are relative, "/"-separated,
// and a folder is an empty entry whose name ends in "/". Entries are looked
// up by exact, case-sensitive name.

#include <QFileDevice>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ZipUtil : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode {
        NoError = 0,
        SourceNotFound = 1,
        CreateDirFailed = 2,
        PermissionDenied = 3,
        TargetOpenFailed = 4,
        InsufficientSpace = 5,
        ArchiveFailed = 6,
        Interrupted = 8,
        OtherError = 9,
    };

    struct CompressResult
    {
        bool success = false;
        int errorCode = OtherError;
        QString errorMessage;
        QString errorPath;
    };

    // The bytes available on the volume that holds a folder, or a negative
    // number when that is unknown (then the space check is skipped).
    using FreeSpaceQuery = std::function<qint64(const QString& folder)>;
    // Replaces the volume query of compressDirWithError; an empty one goes
    // back to the storage information of the file system.
    static void setFreeSpaceQuery(FreeSpaceQuery query);

    // The in-memory extractFile refuses entries larger than this: the
    // archive comes from outside and the entry is held whole.
    static constexpr qint64 kMaxInMemoryEntry = 64LL * 1024 * 1024;

    // Packs every folder and file below `sourceDir` (hidden ones included)
    // into `zipPath`. The archive is written under a temporary name beside
    // the target and renamed over it only when complete, so a failure never
    // touches an existing archive.
    static CompressResult compressDirWithError(const QString& sourceDir, const QString& zipPath);
    static bool compressDir(const QString& sourceDir, const QString& zipPath);
    // Each file under its bare name; false for an empty list.
    static bool compressFiles(const QStringList& files, const QString& zipPath);
    static bool compressFile(const QString& file, const QString& zipPath);
    // Adds `file` as `nameInZip` (its own name when empty), keeping the
    // entries already there; a missing archive is created holding the file
    // under its own name.
    static bool addFileToZip(const QString& zipPath, const QString& file, const QString& nameInZip);

    // Writes every entry below `destDir`; entries with absolute names or
    // names that climb out of it are passed over. False only when the
    // folder cannot be created or the archive cannot be opened.
    static bool extractAll(const QString& zipPath, const QString& destDir);
    static bool extractFile(const QString& zipPath, const QString& nameInZip,
                            const QString& outputPath);
    // The whole entry into `data`, which keeps its content on any failure.
    static bool extractFile(const QString& zipPath, const QString& nameInZip, QByteArray& data);
    // File entries in archive order, folders left out.
    static QStringList getFileList(const QString& zipPath);
    static bool fileExistsInZip(const QString& zipPath, const QString& nameInZip);

    static bool __ensureParentDirExists(const QString& filePath);
    // Regular files at all levels, hidden files not counted.
    static qint64 __calculateDirSize(const QString& dir);
    static QString __getRelativePath(const QString& baseDir, const QString& path);
    static int __mapFileError(QFileDevice::FileError error);
};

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
    // Replaces the volume query of packing and unpacking; an empty one goes
    // back to the storage information of the file system.
    static void setFreeSpaceQuery(FreeSpaceQuery query);

    // What one extraction may write. Archives come from outside, and a small
    // one can unpack to fill the disk or the folder table.
    struct ExtractLimits
    {
        qint64 maxTotalBytes = 4LL * 1024 * 1024 * 1024;
        qint64 maxEntries = 100000;
    };
    // Replaces the limits of every later extraction (tests lower them);
    // `ExtractLimits{}` brings back the defaults.
    static void setExtractLimits(const ExtractLimits& limits);
    static ExtractLimits extractLimits();
    // Extraction never fills the volume closer than this to full.
    static constexpr qint64 kFreeSpaceMargin = 10LL * 1024 * 1024;

    // The in-memory extractFile refuses entries larger than this: the
    // archive comes from outside and the entry is held whole.
    static constexpr qint64 kMaxInMemoryEntry = 64LL * 1024 * 1024;

    // Packs every folder and file below `sourceDir` (hidden ones included)
    // into `zipPath`. The archive is written through SafeFileWrite (a
    // temporary file beside the target, flushed to the disk and renamed
    // over it only when complete), so neither a failure nor a crash touches
    // an existing archive.
    static CompressResult compressDirWithError(const QString& sourceDir, const QString& zipPath);
    static bool compressDir(const QString& sourceDir, const QString& zipPath);
    // Each file under its bare name; false for an empty list. Written
    // through SafeFileWrite like compressDirWithError.
    static bool compressFiles(const QStringList& files, const QString& zipPath);
    static bool compressFile(const QString& file, const QString& zipPath);
    // Adds `file` as `nameInZip` (its own name when empty), keeping the
    // entries already there; a missing archive is created holding the file
    // under its own name. An existing archive is appended to in place.
    static bool addFileToZip(const QString& zipPath, const QString& file, const QString& nameInZip);

    // Writes every entry below `destDir`, creating it and the folders the
    // entries need; entries with absolute names or names that climb out of
    // it are passed over. All or nothing: every file is written under a
    // temporary name first and renamed into place only when the whole
    // archive has been read, so a refused or damaged archive leaves
    // `destDir` as it was (folders it created removed again). Refused, with
    // the reason in `errorText`: more entries than the limit, more bytes
    // than the limit or the free space less the margin allow (the declared
    // sizes are checked before anything is written, and the bytes really
    // inflated while writing), entries whose data is damaged or shorter than
    // declared, names that clash, and files that cannot be written.
    static bool extractAll(const QString& zipPath, const QString& destDir, QString& errorText);
    static bool extractAll(const QString& zipPath, const QString& destDir);
    // One entry to `outputPath`, within the same byte limits, replacing the
    // file only when the entry has been read whole.
    static bool extractFile(const QString& zipPath, const QString& nameInZip,
                            const QString& outputPath);
    // The whole entry into `data`, which keeps its content on any failure
    // (damaged data, or fewer bytes than the entry declares, included).
    static bool extractFile(const QString& zipPath, const QString& nameInZip, QByteArray& data);
    // File entries in archive order, folders left out.
    static QStringList getFileList(const QString& zipPath);
    static bool fileExistsInZip(const QString& zipPath, const QString& nameInZip);

    // extractAll for ZipUser's older forms: with `createFolders` false,
    // `destDir` is not made up front and a file entry whose folder does not
    // exist (and was not made by a folder entry) is passed over.
    static bool __extractAll(const QString& zipPath, const QString& destDir, bool createFolders,
                             QString& errorText);
    // The free-space query's answer for `folder`: negative when unknown.
    static qint64 __availableBytes(const QString& folder);
    static bool __ensureParentDirExists(const QString& filePath);
    // Regular files at all levels, hidden files not counted.
    static qint64 __calculateDirSize(const QString& dir);
    static QString __getRelativePath(const QString& baseDir, const QString& path);
    static int __mapFileError(QFileDevice::FileError error);
};

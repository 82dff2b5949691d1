// The download road of the transfer worker: the local copy's MD5, the
// command, the block transfer into a receiving file, restoring a compressed
// file and replacing the local file in one step.
#include "machine/transfer/FileTransferManager.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/Logger.h"
#include "machine/transfer/QuickLZProcess.h"
#include "machine/transport/XMODEM.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// How a download is treated (kept in m_fileKind).
enum DownloadKind : int {
    ConfigFile = 5,
    LzMachine = 6, // the only kind that may need restoring
    // Chosen on an lz machine when a mirror copy of at most kLargestSmallMirrorCopy bytes exists.
    // The received file is then saved as it came, because __downloadFinishedOperations restores
    // only for LzMachine.
    SmallMirrorCopy = 7,
    PlainMachine = 8,
};

// Inclusive bound: a mirror copy of 4095 bytes turns the kind into SmallMirrorCopy, while one of
// 4096 bytes stays LzMachine and leaves localPath alone.
constexpr qint64 kLargestSmallMirrorCopy = 4095;
constexpr qint64 kCopyPieceBytes = 65536;

// The receiving file cannot be created: its own result.
struct CreateFileFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Goes through UTF-8 because the catch block in executeDownload decodes what() with fromUtf8; any
// other encoding here would garble translated texts.
std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toUtf8().toStdString());
}

bool isLzMachine()
{
    return CNCStateManager::getInstance().getFtype() == QLatin1String("lz");
}

} // namespace

// Sets m_fileKind, which __downloadFinishedOperations reads after the transfer, and may redirect
// localPath to a mirror copy. The path changes only when such a copy exists, so otherwise the
// caller's choice stands.
void FileTransferManager::__downloadPreOperations(const QString& remotePath, QString& localPath)
{
    if (remotePath.endsWith(QLatin1String("config.txt"))) {
        m_fileKind = ConfigFile;
        return;
    }
    // Folder and name are joined without a separator, so a folder that is not empty has to end in
    // a slash. An empty one means that the remote path has no mirror.
    const QString folder = __getBrenwickGCodesDir(remotePath);
    // For "/sd/gcodes/a.nc" the last slash is at 10 and the name starts at 11. Without a slash
    // lastIndexOf gives -1, so the name starts at 0 and is the whole text.
    const QString name = remotePath.mid(remotePath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString candidate = folder + name;
    const bool mirrored = !folder.isEmpty();
    if (!isLzMachine()) {
        m_fileKind = PlainMachine;
        if (mirrored && QFileInfo::exists(candidate))
            localPath = candidate;
        return;
    }
    m_fileKind = LzMachine;
    if (!mirrored)
        return;
    const QFileInfo copy(candidate);
    if (copy.exists()) {
        if (copy.size() <= kLargestSmallMirrorCopy) {
            m_fileKind = SmallMirrorCopy;
            localPath = candidate;
        }
        return;
    }
    // The .lz subfolder is tried only when the mirror folder itself has no file of that name; a
    // larger copy there has already ended the search above.
    const QString lzCandidate = folder + QStringLiteral(".lz/") + name;
    if (QFileInfo::exists(lzCandidate))
        localPath = lzCandidate;
}

// Receives into localPath plus ".tmp" and replaces localPath only after a successful transfer, so
// a failed or cancelled one leaves the old file whole. A failure thrown as std::exception becomes
// a result here, and recordOutcome gets it the same way as a normal ending.
void FileTransferManager::executeDownload(BaseStream* stream, const QString& machinePath,
                                          const QString& remotePath, const QString& localPath,
                                          int retries, double timeoutSeconds)
{
    const QString tmpPath = localPath + QStringLiteral(".tmp");
    setStatus(tr("Perform download operation"));
    TransState result = DownloadException;
    QString message = tr("message[Perform download operation]");
    try {
        // Stays empty when there is no local file. Otherwise it goes to recv, and a match ends the
        // transfer as DownloadSameMD5.
        QString md5;
        if (QFileInfo::exists(localPath))
            md5 = calculateFileMD5(localPath);
        // Paused before the command goes out. The normal path and the catch block both resume, so
        // the pause does not outlast a failed download.
        stream->pauseOtherOperations();
        m_xmodemActive = true;
        sendDownloadCommand(stream, machinePath);
        if (m_cancelRequested)
            throw std::runtime_error("下载被取消");

        std::shared_ptr<XMODEM> engine = makeEngine(stream);
        // trunc discards what an earlier attempt may have left under the same temporary name.
        std::ofstream output(QFile::encodeName(tmpPath).toStdString(),
                             std::ios::binary | std::ios::trunc);
        if (!output.is_open()) {
            dropEngine();
            throw CreateFileFailure(
                tr("Failed to create file: %1").arg(localPath).toUtf8().toStdString());
        }
        // The local shared_ptr holds the engine until after recv has returned, so the callback can
        // work with a plain pointer.
        XMODEM* raw = engine.get();
        result = TransState(engine->recv(output, md5.toStdString(), 1, retries, timeoutSeconds, 0.1,
                                         false, [this, raw](int size, int seq, int count, int) {
                                             // Hands a cancel request on to the engine from inside
                                             // the transfer; no progress is reported for that
                                             // callback.
                                             if (m_cancelRequested) {
                                                 raw->m_abort = true;
                                                 return;
                                             }
                                             // Widened before multiplying: 300000 blocks of 8192
                                             // bytes are 2457600000, more than a 32-bit int holds.
                                             const qlonglong current = qlonglong(size) * seq;
                                             // Counts whole blocks, so 3 blocks of 8192 give 24576
                                             // however full the last one is.
                                             const qlonglong total = qlonglong(size) * count;
                                             // A count of zero gives 0 percent instead of a
                                             // division by zero. Block 3 of 4 is emitted as 75.0
                                             // and stored in m_progress as 0.75.
                                             const double percent =
                                                 count > 0 ? seq * 100.0 / count : 0.0;
                                             emit transferProgress(current, total, percent);
                                             m_progress = percent / 100.0;
                                             m_totalBytes = total;
                                         }));
        // Read while the engine still exists; the messages for a refusal by the machine use it
        // below.
        const QString machineText = QString::fromStdString(engine->machineResponse());
        result = linkAwareResult(result, *engine);
        m_xmodemActive = false;
        dropEngine();
        engine.reset();
        // Closing flushes the last buffered bytes, so a full disk may show only in the fail() that
        // follows. The file also has to be complete before __downloadFinishedOperations reads it.
        output.close();
        if (output.fail())
            throw failure(tr("Failed to save downloaded data: %1").arg(tmpPath));
        stream->resumeOtherOperations();

        switch (result) {
        case DownloadSuccess:
            // May throw; the success texts below are then skipped and the catch block records the
            // failure instead.
            __downloadFinishedOperations(localPath, tmpPath);
            setStatus(tr("Download Successful"));
            message = tr("File downloaded successfully: [%1]").arg(remotePath) + speedFigure();
            break;
        case DownloadSameMD5:
            QFile::remove(tmpPath);
            setStatus(tr("The file's MD5 comparison is successful. No need to download the file."));
            message =
                tr("The file MD5 comparison is successful. No need to download the file: [%1]")
                    .arg(remotePath);
            break;
        case DownloadAlarm:
            QFile::remove(tmpPath);
            break;
        case DownloadCanceledByUser:
            QFile::remove(tmpPath);
            setStatus(tr("Download failed, Brenwick canceled the download!"));
            message = tr("Download failed, Brenwick canceled the download!");
            break;
        case DownloadCanceledByMachine:
        case DownloadOpenFileFailed: {
            QFile::remove(tmpPath);
            const QString status = result == DownloadOpenFileFailed
                                       ? tr("Download failed, the machine could not open the file!")
                                       : tr("Download failed, the machine canceled the download!");
            setStatus(status);
            message = status + QStringLiteral("\n[%1]").arg(remotePath);
            if (!machineText.isEmpty())
                message += QLatin1Char('\n') + machineText;
            break;
        }
        // Each result without a case of its own is reported as a timeout or communication error.
        default:
            QFile::remove(tmpPath);
            setStatus(tr("Download failed, network timeout or communication error!"));
            message = tr("Download failed, network timeout or communication error!");
            break;
        }
    } catch (const std::exception& e) {
        // The throw can come from before or after the engine was made, so this cleanup does not
        // depend on how far the try block got.
        m_xmodemActive = false;
        dropEngine();
        setStatus(tr("Download Exception"));
        message = QString::fromUtf8(e.what());
        Logger::error("Download processing failed: " + message.toStdString());
        // Unwinding has already closed the output stream, so this function no longer holds the
        // file open when it is removed.
        QFile::remove(tmpPath);
        // Can be the second resume, since __downloadFinishedOperations runs after the normal path
        // has already resumed.
        stream->resumeOtherOperations();
        result = dynamic_cast<const CreateFileFailure*>(&e) ? DownloadCreateFileFailed
                                                            : DownloadException;
    }
    recordOutcome(result, std::move(message));
}

// Restores the received data if it is compressed, then copies it through a QSaveFile, so localFile
// keeps its old content until commit. On a throw the temporary download is left for
// executeDownload to remove.
void FileTransferManager::__downloadFinishedOperations(const QString& localFile,
                                                       const QString& localFileTmp)
{
    if (localFile.isEmpty())
        throw std::runtime_error("Download destination is empty");
    QString source = localFileTmp;
    // Declared outside the if because the copy loop reads the file later, and it is deleted when
    // this object goes out of scope, on a throw too. The name next to localFile is made unique by
    // replacing XXXXXX.
    QTemporaryFile restored(localFile + QStringLiteral(".decompressed.XXXXXX"));
    if (m_fileKind == LzMachine && __isLzFile(localFileTmp)) {
        if (!restored.open())
            throw failure(
                tr("Failed to create decompression file: %1").arg(restored.errorString()));
        // The final name exists only once the file is open. It is closed again so that the
        // decompressor can write to it by name.
        source = restored.fileName();
        restored.close();
        QuickLZProcess runner;
        if (!m_squeezerPath.isEmpty())
            runner.setCLIPath(m_squeezerPath);
        if (!runner.decompressBlocking(localFileTmp, source, m_compressionTimeoutMs))
            throw failure(tr("Failed to decompress downloaded file: %1").arg(runner.lastError()));
    }

    QFile input(source);
    QSaveFile output(localFile);
    // Kept so that the error text comes from the file that failed; the output is not opened at all
    // when the input could not be.
    const bool inputOpen = input.open(QIODevice::ReadOnly);
    if (!inputOpen || !output.open(QIODevice::WriteOnly))
        throw failure(tr("Failed to open downloaded file for saving: %1")
                          .arg(inputOpen ? output.errorString() : input.errorString()));
    QByteArray piece(int(kCopyPieceBytes), Qt::Uninitialized);
    while (!input.atEnd()) {
        // 150000 bytes arrive as pieces of 65536, 65536 and 18928. As the loop runs only before
        // the end of the input, a count of zero is a failure just like a negative one.
        const qint64 count = input.read(piece.data(), kCopyPieceBytes);
        if (count <= 0 || output.write(piece.constData(), count) != count) {
            // Drops the partly written data, so localFile stays as it was.
            output.cancelWriting();
            throw failure(tr("Failed to write downloaded file: %1").arg(localFile));
        }
    }
    input.close();
    if (!output.commit())
        throw failure(tr("Failed to save downloaded file: %1").arg(output.errorString()));
    // Removed only after the commit, because until then it may be the one complete copy of the
    // received data.
    if (!QFile::remove(localFileTmp))
        throw failure(tr("Failed to remove download temporary file: %1").arg(localFileTmp));
}

// Takes two leading zero bytes on an lz machine as the mark of compressed data. A missing,
// unreadable or shorter file counts as not compressed.
bool FileTransferManager::__isLzFile(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        qDebug() << "Compressed-file test: no file" << path;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qDebug() << "Compressed-file test: cannot open" << path << file.errorString();
        return false;
    }
    const QByteArray head = file.read(2);
    file.close();
    if (head.size() < 2) {
        qDebug() << "Compressed-file test: fewer than 2 bytes in" << path;
        return false;
    }
    // A file starting 00 00 passes, and one starting with the letters "G1" does not. The machine
    // type is asked again here, independently of m_fileKind.
    return head.at(0) == 0 && head.at(1) == 0 && isLzMachine();
}

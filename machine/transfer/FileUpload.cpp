// The upload road of the transfer worker: checksum, compression for an "lz"
// machine, the command, the block transfer and the local mirror copy.
#include "machine/transfer/FileTransferManager.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/Logger.h"
#include "machine/transfer/QuickLZProcess.h"
#include "machine/transport/XMODEM.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

// How an upload file is treated (kept in m_fileKind).
enum UploadKind : int {
    FirmwareFile = 1, // ".bin": never compressed, never mirrored
    // A file of at least kCompressFromBytes on an "lz" machine; the bytes sent come from a packed
    // temporary copy. The numeric order of these values matters: __uploadFinishedOperations
    // accepts the range from here to PlainMachineUpload for mirroring.
    Compressed = 2,
    // Below the size threshold, so sent as it is although the machine could take a packed file.
    SmallOnLzMachine = 3,
    PlainMachineUpload = 4,
};

// Stores the text as UTF-8 bytes, which failureText turns back into a QString in the catch path,
// so a translated message survives the trip through what().
std::runtime_error uploadFailure(const QString& text)
{
    return std::runtime_error(text.toUtf8().toStdString());
}

QString failureText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// Builds the callback that the engine runs while sending. It holds the engine as a raw pointer, so
// executeUpload must keep its shared_ptr until the send has returned.
std::function<void(int, int, int, int)>
FileTransferManager::uploadProgress(XMODEM* engine,
                                    std::function<void(qlonglong, qlonglong)> cancelled)
{
    return [this, engine, cancelled = std::move(cancelled)](int size, int seq, int count, int) {
        // Widened before multiplying, because byte counts can pass the int limit: 8192 bytes times
        // block 300000 is 2457600000.
        const qlonglong current = qlonglong(size) * seq;
        const qlonglong total = qlonglong(size) * count;
        // A count of zero yields 0 instead of a division by zero. Block 50 of 200 gives 25.0 here
        // and 0.25 in m_progress.
        const double percent = count > 0 ? seq * 100.0 / count : 0.0;
        // Recorded before the cancellation test, so the counters also cover the block at which a
        // transfer was stopped.
        m_sentBlock = seq;
        m_blockCount = count;
        m_blockSize = size;
        // The manager's cancel request becomes the engine's abort flag here, after the byte
        // figures have been reported. The early return leaves m_progress at its last value.
        if (m_cancelRequested) {
            cancelled(current, total);
            engine->m_abort = true;
            return;
        }
        emit transferProgress(current, total, percent);
        m_progress = percent / 100.0;
    };
}

// Shared ending of both executeUpload overloads when an exception was caught. The checksum and
// compression steps can throw before pauseOtherOperations has run, so the resume here may come
// without a preceding pause.
TransState FileTransferManager::uploadInterrupted(BaseStream* stream, const std::exception& error,
                                                  QString& message)
{
    m_xmodemActive = false;
    dropEngine();
    setStatus(tr("Transmission Exception"));
    message = tr("Upload Exception: %1").arg(failureText(error));
    stream->resumeOtherOperations();
    // The flag decides the result, not the exception text: any exception that arrives while a
    // cancel is requested counts as the user's cancellation.
    return m_cancelRequested ? UploadCanceledByUser : UploadFailed;
}

void FileTransferManager::executeUpload(BaseStream* stream, const QString& localPath,
                                        const QString& remotePath, int retries,
                                        double timeoutSeconds)
{
    // Declared outside the try block so that it outlives an exception and can be removed below.
    // Its name stays empty until __uploadPreOperations opens it, which happens only for a
    // compressed upload.
    QTemporaryFile tempFile(QDir::tempPath() + QStringLiteral("/tovrin-upload-XXXXXX.lz"));
    TransState result = UploadFailed;
    QString message;
    // Cleared so that a failure before the first block does not report the position of an earlier
    // upload.
    m_sentBlock = m_blockCount = m_blockSize = 0;
    try {
        setStatus(tr("Calculate file checksum"));
        emit uploadChecksumStarting();
        // Taken from the local file before __uploadPreOperations may redirect uploadFile, so for a
        // compressed upload the checksum describes the unpacked content, not the bytes sent.
        const QString md5 = calculateFileMD5(localPath);
        QString uploadFile = localPath;
        __uploadPreOperations(uploadFile, tempFile);
        // Catches a request made during steps that do not test the flag themselves, before any
        // command goes to the machine.
        if (m_cancelRequested)
            throw std::runtime_error("上传被取消");

        emit uploadTransferStarting();
        sendUploadCommand(stream, remotePath);
        stream->pauseOtherOperations();
        m_xmodemActive = true;
        std::shared_ptr<XMODEM> engine = makeEngine(stream);
        // Binary mode matters for packed data: text mode on Windows would alter line-end bytes and
        // could stop at a 0x1A byte.
        std::ifstream input(QFile::encodeName(uploadFile).toStdString(), std::ios::binary);
        if (!input.is_open()) {
            dropEngine();
            throw std::runtime_error("无法打开文件: " + uploadFile.toUtf8().toStdString());
        }
        XMODEM* raw = engine.get();
        // The callback copies both paths. For a compressed upload the cancel signal therefore
        // names the temporary packed file, not localPath.
        auto progress =
            uploadProgress(raw, [this, uploadFile, remotePath](qlonglong current, qlonglong total) {
                emit transferCancled(uploadFile, remotePath, current, total);
            });
        // The lambda refers to locals of this function and moves progress away, so it must run at
        // most once and be finished when runTransfer returns; result is read straight afterwards.
        stream->runTransfer([&] {
            // The engine's return code is cast directly, so its numbers must agree with those of
            // TransState.
            result = TransState(engine->send(input, md5.toStdString(), retries, timeoutSeconds,
                                             false, std::move(progress)));
        });
        // Everything needed from the engine, its last words and the state of the link, is read
        // before the engine is released below.
        const std::string machineWords = engine->machineResponse();
        result = linkAwareResult(result, *engine);
        // Any one of three signs counts as a lost link: the engine noticed it, the manager gave it
        // up, or the stream is closed. It only selects the wording of the failure message.
        const bool linkGone = engine->linkLost() || m_linkAbandoned || !stream->isOpen();
        m_xmodemActive = false;
        dropEngine();
        engine.reset();
        input.close();
        stream->resumeOtherOperations();

        switch (result) {
        case UploadSuccess:
            setStatus(tr("Upload Successful"));
            message = tr("File uploaded successfully: %1").arg(localPath) + speedFigure();
            // The mirror copy is made only after success, and from localPath, since uploadFile may
            // be the packed version.
            __uploadFinishedOperations(localPath, remotePath);
            break;
        case UploadCanceledByUser:
            setStatus(tr("Brenwick canceled the upload!"));
            message = tr("Brenwick canceled the upload");
            break;
        case UploadAlarm:
            setStatus(
                tr("Upload is Canceled, the machine is Uploading/Downloading! try again later!"));
            message =
                tr("Upload is Canceled, the machine is Uploading/Downloading! try again later!");
            break;
        case UploadCanceledByMachine:
            setStatus(tr("Upload failed, the machine canceled the upload!"));
            message = machineCancelMessage(machineWords);
            break;
        // Every remaining code ends here. An empty source gets its own message; otherwise the text
        // names the local file, so the user never sees the temporary name.
        default:
            setStatus(tr("Upload Failed"));
            message =
                QFileInfo(uploadFile).size() == 0
                    ? tr("File upload failed: the file is empty.")
                    : brokenUploadMessage(linkGone, QFileInfo(localPath).fileName(), remotePath);
            break;
        }
    } catch (const std::exception& e) {
        result = uploadInterrupted(stream, e, message);
    }
    // A leftover temporary file does not change what the machine holds: the
    // result stands and the file is named in the log.
    if (!tempFile.fileName().isEmpty() && QFileInfo::exists(tempFile.fileName()) &&
        !tempFile.remove())
        Logger::warn(QStringLiteral("Could not remove the temporary upload file %1: %2")
                         .arg(tempFile.fileName(), tempFile.errorString())
                         .toStdString());
    // Reached after success, failure and a caught exception alike, once the temporary file has
    // been dealt with, so each of these paths records one outcome.
    recordOutcome(result, std::move(message));
}

// Same sequence for data already in memory. There is no compression and no mirror copy, and
// m_fileKind is left as it was.
void FileTransferManager::executeUpload(BaseStream* stream, const QByteArray& fileData,
                                        const QString& remotePath, int retries,
                                        double timeoutSeconds)
{
    TransState result = UploadFailed;
    QString message;
    m_sentBlock = m_blockCount = m_blockSize = 0;
    try {
        setStatus(tr("Calculate file checksum"));
        emit uploadChecksumStarting();
        // Hashed in a single call that cannot be interrupted, so a cancel request is looked at
        // only afterwards.
        const QString md5 = QString::fromLatin1(
            QCryptographicHash::hash(fileData, QCryptographicHash::Md5).toHex());
        if (m_cancelRequested)
            throw std::runtime_error("上传被取消");

        emit uploadTransferStarting();
        sendUploadCommand(stream, remotePath);
        stream->pauseOtherOperations();
        m_xmodemActive = true;
        std::shared_ptr<XMODEM> engine = makeEngine(stream);
        // The explicit length keeps zero bytes in the data; a string built from the pointer alone
        // would end at the first one.
        std::istringstream input(std::string(fileData.constData(), size_t(fileData.size())));
        XMODEM* raw = engine.get();
        // Capturing fileData by value is cheap because QByteArray shares its buffer until one side
        // writes.
        auto progress = uploadProgress(raw, [this, fileData](qlonglong current, qlonglong total) {
            emit transferCancledFileData(fileData, current, total);
        });
        stream->runTransfer([&] {
            result = TransState(engine->send(input, md5.toStdString(), retries, timeoutSeconds,
                                             false, std::move(progress)));
        });
        const std::string machineWords = engine->machineResponse();
        result = linkAwareResult(result, *engine);
        const bool linkGone = engine->linkLost() || m_linkAbandoned || !stream->isOpen();
        m_xmodemActive = false;
        dropEngine();
        engine.reset();
        stream->resumeOtherOperations();

        switch (result) {
        case UploadSuccess:
            setStatus(tr("Upload Successful"));
            message = tr("File uploaded successfully, bin fileData") + speedFigure();
            break;
        case UploadCanceledByUser:
            setStatus(tr("Brenwick canceled the upload!"));
            message = tr("File uploaded failed");
            break;
        case UploadCanceledByMachine:
            setStatus(tr("Upload failed, the machine canceled the upload!"));
            message = machineCancelMessage(machineWords);
            break;
        default:
            setStatus(tr("Upload Failed"));
            // With no local file to name, the message takes the file name from the machine path.
            message =
                fileData.isEmpty()
                    ? tr("File upload failed: the file is empty.")
                    : brokenUploadMessage(linkGone, QFileInfo(remotePath).fileName(), remotePath);
            break;
        }
    } catch (const std::exception& e) {
        result = uploadInterrupted(stream, e, message);
    }
    recordOutcome(result, std::move(message));
}

// Composes the failure text from the counters that the progress callback left behind, so it must
// be called before another upload resets them.
QString FileTransferManager::brokenUploadMessage(bool linkGone, const QString& name,
                                                 const QString& remotePath) const
{
    QString text = linkGone ? tr("File upload failed: the link to the machine was lost.")
                            : tr("File upload failed: the machine stopped answering.");
    const int sent = m_sentBlock, count = m_blockCount;
    if (sent > 0 && count > 0) {
        // The block number is capped at the count so that the byte figure cannot exceed all blocks
        // together. Block 50 of 200 at 1024 bytes reports 51200 bytes and 25 %; the percentage is
        // cut, not rounded, so 2 of 3 gives 66.
        const qint64 bytes = qint64(m_blockSize) * std::min(sent, count);
        text += QLatin1Char('\n') + tr("\"%1\" got as far as block %2 of %3 (%4 bytes, %5 %).")
                                        .arg(name)
                                        .arg(sent)
                                        .arg(count)
                                        .arg(bytes)
                                        .arg(sent * 100 / count);
    } else {
        text += QLatin1Char('\n') + tr("No block of \"%1\" reached the machine.").arg(name);
    }
    // The upload never reached its end check, and its name was chosen so
    // as not to replace a file already there.
    text += QLatin1Char('\n') + tr("The machine's card holds no complete copy of it at %1; any "
                                   "part of it there is unfinished. Upload it again before "
                                   "running it.")
                                    .arg(remotePath);
    return text;
}

// The machine's own words win; an answer of nothing but white space falls back to the general
// text.
QString FileTransferManager::machineCancelMessage(const std::string& machineWords)
{
    const QString words = QString::fromStdString(machineWords).trimmed();
    return words.isEmpty() ? tr("File uploaded failed") : words;
}

// Sets m_fileKind for the later mirror step and, only when it compresses, points sourceFilePath at
// the packed file. The temporary file belongs to the caller and must live until the transfer has
// read it.
void FileTransferManager::__uploadPreOperations(QString& sourceFilePath, QTemporaryFile& tempFile)
{
    // Tested before the machine type, so firmware stays uncompressed on an "lz" machine too.
    if (sourceFilePath.endsWith(QLatin1String(".bin"))) {
        m_fileKind = FirmwareFile;
        return;
    }
    if (CNCStateManager::getInstance().getFtype() != QLatin1String("lz")) {
        m_fileKind = PlainMachineUpload;
    } else {
        const QFileInfo source(sourceFilePath);
        if (!source.exists())
            throw uploadFailure(tr("The upload source file does not exist."));
        // A file of exactly kCompressFromBytes is compressed.
        if (source.size() < kCompressFromBytes) {
            m_fileKind = SmallOnLzMachine;
        } else {
            m_fileKind = Compressed;
            if (m_cancelRequested)
                throw uploadFailure(tr("Compression canceled."));
            // Opening creates the file and thereby reserves a unique name. It is closed again so
            // that the tool can write to it; closing does not delete it.
            if (!tempFile.open())
                throw uploadFailure(tempFile.errorString());
            const QString packedPath = tempFile.fileName();
            tempFile.close();

            emit uploadCompressionProgress(0);
            QuickLZProcess runner;
            if (!m_squeezerPath.isEmpty())
                runner.setCLIPath(m_squeezerPath);
            // With the runner itself as context, the connection ends when this local object is
            // destroyed.
            connect(&runner, &QuickLZProcess::progress, &runner, [this](int percent) {
                if (!m_cancelRequested)
                    emit uploadCompressionProgress(percent);
            });
            const bool ok =
                runner.compressBlocking(sourceFilePath, packedPath, 3, m_compressionTimeoutMs,
                                        [this] { return m_cancelRequested.load(); });
            // Tested before ok, because a cancelled run may also report failure and the user
            // should read of a cancellation, not of a tool error.
            if (m_cancelRequested)
                throw uploadFailure(tr("Compression canceled."));
            if (!ok)
                throw uploadFailure(
                    tr("Failed to compress the upload file: %1").arg(runner.lastError()));
            // Replaced only after success, so a failure leaves the caller with the original path.
            // The block count signalled next is rounded up: 10000 bytes give 14095 / 4096, which
            // is 3.
            sourceFilePath = packedPath;
            // The number of 4096-byte blocks in the container.
            emit sigCompressFileFinished(int((source.size() + 4095) / 4096));
        }
    }
    qDebug() << "Upload source file:" << sourceFilePath;
}

void FileTransferManager::__uploadFinishedOperations(const QString& localFilePath,
                                                     const QString& remoteFilePath)
{
    // Keeps firmware out of the mirror, along with any kind outside the three machine uploads.
    if (localFilePath.isEmpty() || m_fileKind < Compressed || m_fileKind > PlainMachineUpload)
        return;
    const QString folder = __getBrenwickGCodesDir(remoteFilePath);
    if (folder.isEmpty())
        return;
    // Joined without a separator, so the folder must end in "/". The copy carries the local file
    // name, which may differ from the name on the machine.
    const QString mirrorPath = folder + QFileInfo(localFilePath).fileName();
    // Canonical paths see through links and relative parts. They are empty for a missing file,
    // hence the guard: two missing files would otherwise compare equal. Without this test the
    // removal below could delete the very file that was sent.
    const QString canonicalLocal = QFileInfo(localFilePath).canonicalFilePath();
    if (!canonicalLocal.isEmpty() && canonicalLocal == QFileInfo(mirrorPath).canonicalFilePath())
        return; // the file sent is the mirror copy itself
    // QFile::copy refuses to overwrite, so an older copy has to go first.
    if (QFileInfo::exists(mirrorPath) && mirrorPath != localFilePath)
        QFile::remove(mirrorPath);
    // The mirror copy is always the uncompressed local file.
    QFile::copy(localFilePath, mirrorPath);
}

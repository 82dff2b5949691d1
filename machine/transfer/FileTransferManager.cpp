// The transfer slot: starting a transfer on its worker, cancelling it, the
// report at its end, the engine it runs and the transfer commands.
#include "machine/transfer/FileTransferManager.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/MachineArgumentEscape.h"
#include "machine/protocol/PacketProcessor.h"
#include "machine/transfer/MachineMirror.h"
#include "machine/transport/XMODEM.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// A machine path ends at a control byte on the machine's command line; only
// the escape bytes 0x01 to 0x05 may appear in it.
bool holdsForbiddenControlByte(const QString& path)
{
    // Each UTF-16 unit is tested by itself. Zero, tab (0x09) and line feed (0x0A) are refused,
    // while 0x01 to 0x05 and a space (0x20) pass.
    for (const QChar c : path) {
        const ushort code = c.unicode();
        if (code < 0x20 && !(code >= 0x01 && code <= 0x05))
            return true;
    }
    return false;
}

// Wall-clock time, which can be set back while a transfer runs, so a difference of two readings
// may be zero or negative; speedFigure() allows for that.
int64_t nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::vector<uint8_t> utf8Bytes(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Copies the bytes without a terminating zero, so "é" gives exactly 0xC3 0xA9.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

FileTransferManager::FileTransferManager(QObject* parent) : QObject(parent), m_status(tr("Ready"))
{
    // transferFinished carries a TransState, and Qt can queue it to a receiver on another thread
    // only when the type is known to its meta-type system.
    registerTransStateMetaType();
}

FileTransferManager::~FileTransferManager()
{
    // Must come before the wait; in the other order the wait would last as long as the transfer
    // itself.
    cancelTransfer();
    // The worker still uses this object until its body returns; each of its
    // waits notices the cancellation, so this wait ends.
    if (m_workerThread)
        m_workerThread->wait();
}

QString FileTransferManager::getStatus() const
{
    // The returned copy is made before the lock is released, so a worker calling setStatus()
    // cannot change the text halfway through.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void FileTransferManager::setStatus(QString status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status.swap(status);
}

void FileTransferManager::recordOutcome(TransState state, QString message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transState = state;
    m_message.swap(message);
}

void FileTransferManager::setSqueezerPath(const QString& path)
{
    m_squeezerPath = path;
}

QString FileTransferManager::squeezerPath() const
{
    return m_squeezerPath;
}

bool FileTransferManager::beginTransfer(BaseStream* stream, bool isUpload, qint64 totalBytes,
                                        const QString& fileName)
{
    // Test and claim are one atomic step. Of two callers that both got past the earlier
    // m_transferring check, one sees false here and goes on; the other leaves without touching the
    // running transfer's fields.
    if (m_transferring.exchange(true))
        return false;
    // Cleared before a worker exists, so a cancel or link loss from the previous transfer cannot
    // stop this one.
    m_cancelRequested = false;
    m_linkAbandoned = false;
    m_xmodemActive = false;
    m_progress = 0.0;
    m_totalBytes = totalBytes;
    m_isUpload = isUpload;
    m_fileName = fileName;
    m_startTime = nowMs();
    m_stream = stream;
    return true;
}

void FileTransferManager::launchWorker(QThread* worker)
{
    // Connected before start(), or a worker that ends at once could be missed and m_transferring
    // would stay true, refusing later transfers. The signal is emitted on the worker thread and
    // therefore queued to the manager's thread.
    connect(worker, &QThread::finished, this, &FileTransferManager::onThreadFinished);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workerThread = worker;
    worker->start();
}

bool FileTransferManager::startUpload(BaseStream* stream, const QString& localPath,
                                      const QString& remotePath, int retries, double timeoutSeconds)
{
    if (m_transferring) {
        Logger::warn("Another transfer is in progress");
        return false;
    }
    // isFile() is false for a folder as well as for a missing path, so both stop here.
    const QFileInfo local(localPath);
    if (!local.isFile()) {
        Logger::error("File does not exist: " + localPath.toStdString());
        return false;
    }
    if (!stream) {
        Logger::error("Stream is null");
        return false;
    }
    if (holdsForbiddenControlByte(remotePath)) {
        Logger::error("Invalid character in machine path");
        return false;
    }
    if (!beginTransfer(stream, true, local.size(), local.fileName()))
        return false;
    // Before the worker starts: its own status (an early failure's above
    // all) must not be overwritten by this one.
    setStatus(tr("Start Uploading"));
    // The lambda copies the strings because the caller's references may end when this function
    // returns. The stream is copied only as a pointer and must outlive the worker.
    launchWorker(QThread::create([this, stream, localPath, remotePath, retries, timeoutSeconds] {
        executeUpload(stream, localPath, remotePath, retries, timeoutSeconds);
    }));
    // When called on the manager's thread this precedes transferFinished even for a very short
    // transfer, since onThreadFinished waits in the event queue until control returns there.
    emit transferStarted(true, m_fileName);
    return true;
}

bool FileTransferManager::startUpload(BaseStream* stream, const QByteArray& fileData,
                                      const QString& remotePath, int retries, double timeoutSeconds)
{
    if (m_transferring) {
        Logger::warn("Another transfer is in progress fileData transfering...");
        return false;
    }
    if (!stream) {
        Logger::error("Stream is null, fileData transfering...");
        return false;
    }
    if (holdsForbiddenControlByte(remotePath)) {
        Logger::error("Invalid character in machine path");
        return false;
    }
    // With no local file to name, the last part of the machine path is shown: "/sd/gcodes/a.nc"
    // gives "a.nc".
    if (!beginTransfer(stream, true, fileData.size(), QFileInfo(remotePath).fileName()))
        return false;
    setStatus(tr("Start Uploading fileData")); // before the worker, as above
    launchWorker(QThread::create([this, stream, fileData, remotePath, retries, timeoutSeconds] {
        executeUpload(stream, fileData, remotePath, retries, timeoutSeconds);
    }));
    emit transferStarted(true, m_fileName);
    return true;
}

bool FileTransferManager::startDownload(BaseStream* stream, const QString& remotePath,
                                        const QString& localPath, const QString& machinePath,
                                        int retries, double timeoutSeconds)
{
    if (m_transferring) {
        Logger::warn("Another transfer is in progress, Downloading");
        return false;
    }
    if (!stream) {
        Logger::error("Stream is null, Downloading");
        return false;
    }
    // The remote path itself stays plain: it names the mirror copy and shows
    // in the messages.
    const QString commandPath =
        !machinePath.isEmpty()
            ? machinePath
            : QString::fromStdString(escapeMachineArgument(remotePath.toStdString()));
    // The check is on the text that will be sent, after escaping, which is why the escape bytes
    // have to pass it.
    if (holdsForbiddenControlByte(commandPath)) {
        Logger::error("Invalid character in machine path");
        return false;
    }
    // A copy, because the preparation takes the path by reference and may change it; the name
    // shown and the worker both use the result.
    QString local = localPath;
    __downloadPreOperations(remotePath, local);
    if (!beginTransfer(stream, false, 0, QFileInfo(local).fileName()))
        return false;
    setStatus(tr("Start Download")); // before the worker, as above
    launchWorker(
        QThread::create([this, stream, commandPath, remotePath, local, retries, timeoutSeconds] {
            executeDownload(stream, commandPath, remotePath, local, retries, timeoutSeconds);
        }));
    emit transferStarted(false, m_fileName);
    return true;
}

void FileTransferManager::cancelTransfer()
{
    // The exchange makes a second cancel do nothing, so the log signal is sent once per transfer.
    if (!m_transferring || m_cancelRequested.exchange(true))
        return;
    Logger::info("Cancelling file transfer");
    m_xmodemActive = false;
    emit transferLog(tr("Transfer is canceled manually."));
    // Holding a shared pointer keeps the engine alive while its abort flag is set, even if the
    // worker lets go of it meanwhile. It is empty when no engine exists, and then
    // m_cancelRequested alone carries the request.
    std::shared_ptr<XMODEM> engine;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        engine = m_engine.lock();
    }
    if (engine) {
        Logger::info("Cancelling XMODEM modem directly");
        engine->m_abort = true;
    }
}

void FileTransferManager::abandonTransfer()
{
    // A user's cancel made earlier takes precedence. m_cancelRequested stays false here, which is
    // how linkAwareResult() tells a lost link from a cancel.
    if (!m_transferring || m_cancelRequested || m_linkAbandoned.exchange(true))
        return;
    Logger::info("The link under the file transfer has gone, stopping the transfer");
    emit transferLog(tr("The link to the machine was lost during the transfer."));
    std::shared_ptr<XMODEM> engine;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        engine = m_engine.lock();
    }
    if (engine)
        engine->m_abort = true;
}

TransState FileTransferManager::linkAwareResult(TransState engineResult, const XMODEM& engine) const
{
    const bool linkGone = engine.linkLost() || m_linkAbandoned;
    // For example, UploadCanceledByUser with m_linkAbandoned set and no cancel request becomes
    // UploadFailed; with a cancel request it stays as it is.
    if (engineResult == UploadCanceledByUser && !m_cancelRequested && linkGone)
        return UploadFailed;
    if (engineResult == DownloadCanceledByUser && !m_cancelRequested && linkGone)
        return DownloadFailed;
    return engineResult;
}

void FileTransferManager::onThreadFinished()
{
    TransState transState;
    QString message;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        transState = m_transState;
        // The swap also leaves m_message empty for the next transfer.
        message.swap(m_message);
    }
    // Read before m_transferring is cleared, since from then on a new transfer may overwrite it.
    const bool isUpload = m_isUpload;
    m_transferring = false;
    m_workerThread = nullptr;
    m_xmodemActive = false;
    dropEngine();
    m_stream = nullptr;
    Logger::info(
        tr("Transfer thread finished, duration: %1 ms").arg(nowMs() - m_startTime).toStdString());
    // Emitted last, from local copies, so a directly connected slot can start the next transfer at
    // once.
    emit transferFinished(transState, message, isUpload);
}

std::shared_ptr<XMODEM> FileTransferManager::makeEngine(BaseStream* stream)
{
    std::string mode;
    switch (stream->getConnectionType()) {
    case ConnectionType::USB:
        mode = "USBMode";
        break;
    case ConnectionType::WiFi:
        mode = "wifiMode";
        break;
    default:
        mode = "SerialPortMode";
        break;
    }
    auto engine = std::make_shared<XMODEM>(
        [stream](size_t count, double timeout) { return stream->threadSafeGetc(count, timeout); },
        [stream](XMODEM::Bytes& bytes) { stream->threadSafePutc(bytes); }, mode, 26);
    engine->setUploadSilenceLimit(m_uploadSilenceLimit);
    engine->setLinkProbe([stream] { return stream->isOpen(); });
    // Published only once configured, so a cancel never meets a half-prepared engine. The member
    // is a weak pointer: the caller owns the engine, which ends when the last shared pointer goes.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engine = engine;
    return engine;
}

void FileTransferManager::dropEngine()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Does not destroy the engine; it only makes later cancels find none.
    m_engine.reset();
}

QString FileTransferManager::speedFigure() const
{
    const int64_t elapsed = nowMs() - m_startTime;
    // Avoids dividing by zero; the empty text simply adds nothing to a message. Otherwise 1048576
    // bytes in 2000 ms give 1024 / 2, shown as 512.0 KB/s.
    if (elapsed <= 0)
        return {};
    const double kilobytesPerSecond =
        double(m_totalBytes.load()) / 1024.0 / (double(elapsed) / 1000.0);
    return tr(" (Speed: %1 KB/s)").arg(QString::number(kilobytesPerSecond, 'f', 1));
}

bool FileTransferManager::sendUploadCommand(BaseStream* stream, const QString& remotePath)
{
    if (!stream)
        return false;
    // Callers pass the path already in the machine's escaped form.
    const QString command = QStringLiteral("upload ") + remotePath;
    Logger::info("Sending upload command: " + command.toStdString());
    stream->threadSafePutc(
        PacketProcessor::buildPacket(PacketProcessor::TransferCommand, utf8Bytes(command)));
    // The pause blocks the calling thread, and only on USB.
    if (stream->getConnectionType() == ConnectionType::USB)
        QThread::msleep(50);
    Logger::info("Upload command sent: " + remotePath.toStdString());
    // True means the command was handed to the stream, not that the machine accepted it.
    return true;
}

bool FileTransferManager::sendDownloadCommand(BaseStream* stream, const QString& machinePath)
{
    if (!stream)
        return false;
    // The path goes out as given; startDownload() has already chosen between the caller's machine
    // path and the escaped remote path.
    const QString command = QStringLiteral("download ") + machinePath;
    Logger::info("Sending download command: " + command.toStdString());
    stream->threadSafePutc(
        PacketProcessor::buildPacket(PacketProcessor::TransferCommand, utf8Bytes(command)));
    if (stream->getConnectionType() == ConnectionType::USB)
        QThread::msleep(50);
    Logger::info("Download command sent: " + machinePath.toStdString());
    return true;
}

QString FileTransferManager::__getBrenwickGCodesDir(const QString& remotePath)
{
    return machineMirrorFolder(remotePath);
}

// ConnectionManager's watch over the link: the streams' signals, the
// heartbeat, the reconnection and the hand-over of file transfers.
#include "machine/control/ConnectionManager.h"

#include "machine/transfer/FileTransferManager.h"

#include <QFile>
#include <QThread>

#include <sstream>

namespace {

// The address is enough to see in the log whether a call ran on the object's own thread.
std::string threadText(const QThread* thread)
{
    std::ostringstream out;
    out << static_cast<const void*>(thread);
    return out.str();
}

} // namespace

// Asks the thread this object lives on, not the calling one. The stream slots ask it first and
// return before they touch any member.
bool ConnectionManager::isShuttingDown(const char* slot)
{
    if (!thread()->isFinished())
        return false;
    logDebug(std::string("ConnectionManager is being destroyed, skipping ") + slot);
    return true;
}

// ---- stream signals -------------------------------------------------------------------

void ConnectionManager::onStreamConnected()
{
    if (isShuttingDown("onStreamConnected"))
        return;
    logInfo("Stream connected");
    // An open socket does not end a reconnection, so the wait for the first frame starts here.
    if (m_reconnecting)
        awaitMachineAnswer();
    m_connectTime = now();
    startHeartbeat();
    emit connected();
    // Taken after the listeners of connected() have run, so the time they needed does not count as
    // silence.
    m_lastDataTime = now();
}

void ConnectionManager::onStreamDisconnected()
{
    if (isShuttingDown("onStreamDisconnected"))
        return;
    if (currentStreamOpen()) {
        // The end of a link that a new opening replaced, reported once the
        // new one is open: the new link is up, and its start-up and its
        // address for reconnecting stay as they are.
        logInfo("Stream disconnected: a replaced link, the current one stays open");
        // The flag came from the close of the replaced link. Left set, it would make the next real
        // loss look wanted, and no reconnection would follow.
        m_manualDisconnect = false;
        return;
    }
    logInfo("Stream disconnected");
    // A transfer over this link cannot go on, whatever comes next: it ends
    // now and says how far it got, rather than waiting out its time-out.
    if (!m_manualDisconnect)
        m_fileTransferManager->abandonTransfer();
    // A suppression holds until the next opening, also when a report of
    // this link's end arrived while the link still showed itself open and
    // was taken for a replaced link's.
    if (m_manualDisconnect || m_autoReconnectSuppressed) {
        logInfo(m_manualDisconnect ? "Manual disconnect, skipping auto reconnect"
                                   : "Auto reconnect suppressed, skipping auto reconnect");
        // The address goes too, so canStartReconnect() refuses until a link has opened again. The
        // manual flag is used up by this one report, whereas the suppression stays.
        resetReconnectState();
        m_lastAddress.clear();
        m_manualDisconnect = false;
    } else if (m_autoReconnect || m_reconnecting) {
        // A failed attempt is followed up by attemptReconnect() or onNoMachineAnswer(). Arming a
        // timer here as well would set a second chain of attempts going beside the first.
        if (m_reconnecting) {
            if (!currentStreamOpen())
                logWarn("Disconnected during reconnecting, let the current retry logic handle it.");
        } else if (!m_lastAddress.empty()) {
            logInfo("Stream disconnected, triggering reconnect");
            // Set before the delay, not after it, so a second report of the same loss takes the
            // branch above and arms nothing more.
            m_reconnecting = true;
            m_attemptFailure = AttemptFailure::None;
            // Both conditions are asked again when the delay is over, as a link may have opened or
            // resetReconnectState() ended the reconnection by then.
            m_clock->singleShot(m_timing.retryDelayMs, this, [this] {
                if (m_reconnecting && !currentStreamOpen())
                    attemptReconnect();
            });
        }
    }
    emit disconnected();
}

// An error is handled as the end of the link. If the stream reports its disconnect as well, the
// second pass finds m_reconnecting set and starts nothing new. Listeners get disconnected() before
// errorOccurred().
void ConnectionManager::onStreamError(QString error)
{
    if (isShuttingDown("onStreamError"))
        return;
    logError("Stream error: " + error.toStdString());
    onStreamDisconnected();
    emit errorOccurred(error);
}

void ConnectionManager::onStreamDeviceRemoved(QString reason)
{
    if (isShuttingDown("onStreamDeviceRemoved"))
        return;
    logError("Device removed, disconnecting: " + reason.toStdString());
    emit sigMdiLog(
        tr("Device disconnected: the connection is no longer available (%1).").arg(reason),
        MdiError);
    // close() leaves the state of a running reconnection alone, so it is reset here first. With
    // the address gone and the close marked as manual, nothing tries to reach the removed device
    // again.
    resetReconnectState();
    m_lastAddress.clear();
    close(true);
    emit sigConnectionState(StateDeviceRemoved);
}

void ConnectionManager::awaitMachineAnswer()
{
    logInfo("Reconnect: the link is open, waiting for the machine to answer");
    // The buffer is emptied before the flag goes up, because the receiving thread uses it as soon
    // as it sees the flag.
    m_answerBytes = ReceiveBuffer();
    m_awaitingAnswer = true;
    // Each wait has its own number. If attempt 1 waits as 1 and attempt 2 as 2, the late timer of
    // attempt 1 compares 1 with 2 and does nothing.
    const uint64_t generation = ++m_answerGeneration;
    m_clock->singleShot(m_timing.answerTimeoutMs, this,
                        [this, generation] { onNoMachineAnswer(generation); });
}

void ConnectionManager::onMachineAnswered()
{
    // The call was queued by receive(), so the link may have closed or the reconnection ended
    // before it ran.
    if (!m_reconnecting || !currentStreamOpen())
        return;
    ++m_answerGeneration; // the answer time's watch has nothing left to do
    logInfo("Reconnect succeeded: the machine answers");
    m_attemptFailure = AttemptFailure::None;
    m_attemptAddress.clear();
    // Cleared before the signals go out, so a slot that asks isReconnecting() already sees the
    // link as restored.
    m_reconnecting = false;
    emit sigMdiLog(tr("Reconnect to machines success!"), MdiInfo);
    emit sigConnectionState(StateConnected);
    emit reconnectSucceeded();
    // The count is kept until the link has held for a while. If attempt 3 succeeds and the stream
    // reports a loss after 4 s, the next attempt is number 4, so a link that keeps dropping still
    // reaches the maximum.
    m_clock->singleShot(m_timing.stableConnectionMs, this, [this] {
        if (currentStreamOpen() && !m_reconnecting) {
            logInfo("Connection stable for 10s, resetting reconnect counter");
            m_reconnectAttempts = 0;
        }
    });
}

void ConnectionManager::onNoMachineAnswer(uint64_t generation)
{
    // Drops the timer of an earlier wait, or one whose reconnection is already over.
    if (generation != m_answerGeneration || !m_reconnecting)
        return;
    m_awaitingAnswer = false;
    logError("Reconnect: no machine answered at " + m_lastAddress);
    m_attemptFailure = AttemptFailure::NoMachineAnswers;
    m_attemptAddress = m_lastAddress;
    emit sigMdiLog(tr("Reconnect to machines: %1 accepts the connection, but no machine answers.")
                       .arg(QString::fromStdString(m_lastAddress)),
                   MdiError);
    // m_reconnecting is still set, so this close keeps the attempt count. An answer queued just
    // before finds the link closed and is ignored.
    close(false);
    emit sigConnectionState(StateReconnectAttemptFailed);
    retryOrGiveUp();
}

// ---- heartbeat --------------------------------------------------------------------------

void ConnectionManager::onHeartbeatCheckTimer()
{
    // During a reconnection the answer time-out watches the link; a heartbeat loss on top would
    // close it a second time.
    if (m_reconnecting || !currentStreamOpen())
        return;
    const int64_t t = now();
    // Zero means no traffic is on record, so the time since the connection counts instead.
    // Connected at 10000 and checked at 25000 with a grace of 30000, 15000 ms are left.
    if (m_lastDataTime == 0) {
        // Without a connect time the grace period begins with this check.
        if (m_connectTime == 0)
            m_connectTime = t;
        const int64_t inGrace = t - m_connectTime;
        if (inGrace < m_timing.gracePeriodMs) {
            logDebug("[HeartbeatCheck] In grace period: " +
                     std::to_string(m_timing.gracePeriodMs - inGrace) + "ms left");
            return;
        }
        logDebug("[HeartbeatCheck] Grace period expired");
        // Read again, as another thread may have stored a time since the first test. With zero,
        // the silence below would be the whole clock reading and end the link at once.
        if (m_lastDataTime == 0)
            return;
    }
    const int64_t silence = now() - m_lastDataTime;
    if (silence <= m_timing.heartbeatTimeoutMs)
        return;
    logError("Heartbeat timeout! Last data: " + std::to_string(t - m_lastDataTime) +
             "ms ago, timeout: " + std::to_string(m_timing.heartbeatTimeoutMs) + "ms");
    // Not manual, so a transfer is abandoned, not cancelled, and the stream's report of its end
    // counts as a loss. That report is what sets m_reconnecting; without it the timer below does
    // nothing.
    close(false);
    m_clock->singleShot(m_timing.retryDelayMs, this, [this] {
        if (!currentStreamOpen() && m_reconnecting)
            attemptReconnect();
    });
}

// ---- reconnection -------------------------------------------------------------------------

void ConnectionManager::enableAutoReconnect(bool enable, int maxAttempts)
{
    // Read when a link is lost and when a reconnection is asked for, not between the attempts of a
    // running one.
    m_autoReconnect = enable;
    m_maxReconnectAttempts = maxAttempts;
    logInfo(std::string("Auto reconnect ") + (enable ? "enabled" : "disabled") +
            ", max attempts: " + std::to_string(maxAttempts));
}

void ConnectionManager::startAutoReconnect()
{
    if (!m_autoReconnect) {
        logWarn("Auto reconnect is disabled");
        return;
    }
    if (isConnected()) {
        logWarn("Already connected, no need to reconnect");
        return;
    }
    if (m_reconnecting) {
        logWarn("Already in reconnection process");
        return;
    }
    logInfo("Manually starting auto reconnect");
    // Earlier failures are forgotten, so this start gets the full number of attempts. The first
    // one runs at once, without the retry delay.
    resetReconnectState();
    m_attemptFailure = AttemptFailure::None;
    // Must be set before the attempt: open() reads it to hold back StateConnected until the
    // machine has answered.
    m_reconnecting = true;
    attemptReconnect();
}

// Only answers the question and changes nothing; the first condition that fails is the one logged.
bool ConnectionManager::canStartReconnect()
{
    if (isConnected()) {
        logDebug("Already connected, no need to reconnect");
        return false;
    }
    if (!m_autoReconnect) {
        logDebug("Auto reconnect disabled");
        return false;
    }
    if (m_lastAddress.empty()) {
        logError("No connection info in memory");
        return false;
    }
    if (m_reconnectAttempts >= m_maxReconnectAttempts) {
        logError("Max reconnect attempts reached (" + std::to_string(m_maxReconnectAttempts) + ")");
        return false;
    }
    return true;
}

void ConnectionManager::suppressAutoReconnect()
{
    logInfo("Suppressing auto reconnect (max client connections reached)");
    // The two flags last differently: the first is used up by the next report of a disconnect, the
    // second holds until open() clears it.
    m_manualDisconnect = true;
    m_autoReconnectSuppressed = true;
    resetReconnectState();
}

bool ConnectionManager::isAutoReconnectSuppressed() const
{
    return m_autoReconnectSuppressed;
}

// Leaves m_lastAddress alone; callers that end the reconnection for good clear it themselves.
// Timers already armed still fire, but find m_reconnecting false and do nothing.
void ConnectionManager::resetReconnectState()
{
    logDebug("# resetReconnectState ");
    m_reconnectAttempts = 0;
    m_reconnecting = false;
    m_connectTime = 0;
}

// Runs one attempt. It ends with an open link that waits for its answer, with the next attempt
// armed, or with the reconnection given up.
void ConnectionManager::attemptReconnect()
{
    logDebug("attemptReconnect on thread " + threadText(QThread::currentThread()) +
             ", object thread " + threadText(thread()));
    emit sigMdiLog(tr("Reconnect to machines..."), MdiInfo);
    emit sigConnectionState(StateReconnecting);

    if (currentStreamOpen()) {
        logInfo("Already connected, stopping reconnect");
        emit sigMdiLog(tr("Reconnect to machines success!"), MdiInfo);
        resetReconnectState();
        return;
    }
    if (m_reconnectAttempts >= m_maxReconnectAttempts) {
        logError("Max reconnect attempts reached (" + std::to_string(m_maxReconnectAttempts) + ")");
        resetReconnectState();
        m_lastAddress.clear();
        emit reconnectFailed();
        return;
    }
    if (m_lastAddress.empty()) {
        logError("No connection info in memory");
        resetReconnectState();
        emit reconnectFailed();
        return;
    }
    // Counted before the opening, so a failed attempt is already included when retryOrGiveUp()
    // works out the delay.
    ++m_reconnectAttempts;
    logInfo("Reconnect attempt " + std::to_string(m_reconnectAttempts) + "/" +
            std::to_string(m_maxReconnectAttempts) + " to " + m_lastAddress);
    emit reconnecting(m_reconnectAttempts, m_maxReconnectAttempts);

    if (open(m_lastType, m_lastAddress)) {
        // m_reconnecting stays set until the machine answers on the link.
        logInfo("Reconnect: the link opened");
        return;
    }
    logError("Reconnect failed");
    // Recorded here because open() leaves the failure untouched while a reconnection runs.
    m_attemptFailure = AttemptFailure::NothingAccepts;
    m_attemptAddress = m_lastAddress;
    emit sigConnectionState(StateReconnectAttemptFailed);
    retryOrGiveUp();
}

void ConnectionManager::retryOrGiveUp()
{
    if (m_reconnectAttempts < m_maxReconnectAttempts) {
        logDebug("# m_reconnectAttempts = " + std::to_string(m_reconnectAttempts));
        // With the 1000 ms base, failures 1 to 4 give 1000, 2000, 4000 and 8000 ms; the fifth of
        // five gives up instead. The shift needs at least one counted attempt, and an int holds
        // the result up to a maximum of 23 attempts.
        const int delay = m_timing.reconnectBaseDelayMs << (m_reconnectAttempts - 1);
        logInfo("Will retry reconnect in " + std::to_string(delay) + " ms");
        m_clock->singleShot(delay, this, [this] {
            if (m_reconnecting && !currentStreamOpen())
                attemptReconnect();
        });
        return;
    }
    logError("Max reconnect attempts reached");
    // Without the address, canStartReconnect() refuses until an open() has succeeded again.
    resetReconnectState();
    m_lastAddress.clear();
    emit reconnectFailed();
    emit sigConnectionState(StateReconnectFailed);
}

// ---- file transfers ------------------------------------------------------------------------

bool ConnectionManager::transferTypeSupported(const char* what)
{
    const ConnectionType type = m_currentType;
    if (type == ConnectionType::USB || type == ConnectionType::WiFi ||
        type == ConnectionType::SerialPort)
        return true;
    // No transfer runs over such a link: refuse rather than leave the
    // transfer flag set and the heartbeat off for good.
    logError(std::string("Cannot ") + what +
             ": file transfer is not supported over this connection");
    return false;
}

void ConnectionManager::afterRefusedStart(std::atomic<bool>& flag)
{
    // If the start was refused because another transfer holds the manager, the heartbeat stays
    // off; onTransferFinished() starts it when that one ends.
    flag = false;
    if (!m_fileTransferManager->isTransferring() && isConnected())
        startHeartbeat();
}

// Changes nothing, so a refusal here leaves no flag or heartbeat to restore.
bool ConnectionManager::uploadMayStart()
{
    if (m_uploading) {
        logError("Another file transfer is in progress");
        return false;
    }
    if (!isConnected()) {
        logError("Cannot upload: not connected");
        return false;
    }
    return true;
}

bool ConnectionManager::beginUpload(const std::function<bool()>& start)
{
    if (!transferTypeSupported("upload"))
        return false;
    // Set before the start: if the transfer ended while `start` still ran, onTransferFinished()
    // would clear the flag first, and setting it afterwards would block later uploads.
    m_uploading = true;
    // A transfer works on the stream itself and not through send() and receive(), so the heartbeat
    // could take it for silence and close the link.
    stopHeartbeat();
    logInfo("Heartbeat temporarily disabled for file transfer");
    const bool started = start();
    if (!started)
        afterRefusedStart(m_uploading);
    return started;
}

bool ConnectionManager::uploadFiles(const QString& localPath, const QString& remotePath)
{
    if (!uploadMayStart())
        return false;
    // Tested before beginUpload(), so a missing file does not touch the heartbeat.
    if (!QFile::exists(localPath)) {
        logError("File does not exist: " + localPath.toStdString());
        return false;
    }
    // Capturing by reference is enough, as beginUpload() calls the lambda before it returns and
    // does not keep it.
    return beginUpload([&] {
        return m_fileTransferManager->startUpload(currentStream(), localPath, remotePath, 10, 3.0);
    });
}

bool ConnectionManager::uploadFiles(const QByteArray& data, const QString& remotePath)
{
    if (!uploadMayStart())
        return false;
    return beginUpload([&] {
        return m_fileTransferManager->startUpload(currentStream(), data, remotePath, 10, 3.0);
    });
}

bool ConnectionManager::downloadFile(const QString& remotePath, const QString& localPath,
                                     const QString& machinePath)
{
    if (m_downloading) {
        logError("Another file download is in progress");
        return false;
    }
    if (!isConnected()) {
        logError("Cannot download: not connected");
        return false;
    }
    if (!transferTypeSupported("download"))
        return false;
    // Follows the same order as beginUpload(): the flag first, then the heartbeat, then the start,
    // and both undone on a refusal.
    m_downloading = true;
    stopHeartbeat();
    const bool started = m_fileTransferManager->startDownload(currentStream(), remotePath,
                                                              localPath, machinePath, 5, 5.0);
    if (!started)
        afterRefusedStart(m_downloading);
    return started;
}

// Leaves the flags and the heartbeat as they are; onTransferFinished() sets them right when the
// transfer reports its end.
void ConnectionManager::cancelTransfer()
{
    m_fileTransferManager->cancelTransfer();
}

bool ConnectionManager::isTransferring() const
{
    return m_fileTransferManager->isTransferring();
}

// The pointer is null until the constructor has made the manager and again after the destructor
// deleted it.
bool ConnectionManager::isXmodemActive() const
{
    return m_fileTransferManager && m_fileTransferManager->isXmodemActive();
}

void ConnectionManager::onTransferFinished(TransState transState, QString message, bool isUpload)
{
    const std::string text = message.toStdString();
    switch (transState) {
    case DownloadSuccess:
        logInfo("文件下载完成: " + text);
        break;
    case DownloadSameMD5:
        logInfo("文件对比md5完成: " + text);
        break;
    case UploadSuccess:
        logInfo("文件上传完成: " + text);
        break;
    case UploadCanceledByUser:
    case UploadFailed:
    case UploadCanceledByMachine:
        logInfo("文件上传失败" + text);
        break;
    case DownloadCanceledByUser:
    case DownloadCanceledByMachine:
    case DownloadFailed:
    case DownloadCreateFileFailed:
    case DownloadException:
    case DownloadOpenFileFailed:
        logError("文件下载失败: " + text);
        break;
    // Alarms get no log line, but the flags and the heartbeat are reset below as after any other
    // result.
    case DownloadAlarm:
    case UploadAlarm:
        break;
    }
    // The stored time may date from before the transfer. After one of 300000 ms the first check
    // would see more than the 30000 ms allowed and close a working link.
    m_lastDataTime = now();
    m_uploading = false;
    m_downloading = false;
    // If the link went down during the transfer, the heartbeat stays off until the next opening
    // starts it.
    if (currentStreamOpen() && !m_heartbeatCheckTimer->isActive()) {
        m_heartbeatCheckTimer->start();
        logInfo("Heartbeat timer restored after transfer finished");
    }
    // Comes last, so a listener can start the next transfer from its slot: the flags are already
    // clear.
    emit sigTransferFinished(transState, message, isUpload);
}

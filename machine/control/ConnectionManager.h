#pragma once

#include "base/TimerClock.h"
#include "machine/control/ConnectionState.h"
#include "machine/control/MdiLogType.h"
#include "machine/protocol/ModuleBase.h"
#include "machine/protocol/ReceiveBuffer.h"
#include "machine/transport/BaseStream.h"
#include "machine/transport/ConnectionType.h"
#include "machine/transport/DiscoveredDevice.h"
#include "machine/transport/TransState.h"

#include "libusbport/QUsbDeviceInfo.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FileTransferManager;
class SerialPortStream;
class USBStream;
class WIFIStream;

// The owner of the link to the machine. It holds one stream of each kind,
// opens the one a connection type names, carries the protocol layer's frames
// over it, watches it with a heartbeat, reconnects it after an unintended
// loss (at most five attempts, 1 s after the loss and then after 1, 2, 4 and
// 8 s) and hands file transfers to its FileTransferManager over the same
// stream.
//
// It lives on the thread that created it; its slots, timers and the
// reconnection run there. Its times come from a TimerClock: the steady
// clock and Qt's timers unless a test puts in its own, so a step of the wall
// clock fakes no heartbeat loss. The protocol layer's input/output thread
// calls send, receive, waitingForReceive, isConnected, updateHeartbeatTime and isXmodemActive
// concurrently: the stream objects stay in place from construction to destruction, and what those
// calls write is atomic.
class ConnectionManager : public ModuleBase
{
    Q_OBJECT

public:
    // Every time of the manager; the defaults are the system's, tests scale them.
    struct Timing
    {
        int heartbeatIntervalMs = 500;
        int heartbeatTimeoutMs = 30000;
        int gracePeriodMs = 30000;
        int reconnectBaseDelayMs = 1000; // doubled after each failed attempt
        int retryDelayMs = 1000;         // from a loss to the first attempt
        int stableConnectionMs = 10000;  // after which the attempt counter resets
        // From a reconnection's opening to the machine's first whole frame:
        // a socket that accepts with no machine behind it is no link.
        int answerTimeoutMs = 5000;
        int destructionSleepMs = 1000;
    };

    explicit ConnectionManager(QObject* parent = nullptr);
    ~ConnectionManager() override;

    void initialize() override;
    void cleanup() override;
    void initializeStreams();

    bool open(ConnectionType type, const std::string& address);
    bool connectToDevice(const DiscoveredDevice& device);
    std::string buildConnectionAddress(const DiscoveredDevice& device) const;
    void close(bool manual);
    bool isConnected() const;
    ConnectionType currentConnectionType() const;

    bool send(const BaseStream::Bytes& bytes);
    BaseStream::Bytes receive();
    bool waitingForReceive() const;
    void updateHeartbeatTime();
    bool isHeartbeatTimeout() const;
    bool isHeartbeatActive() const;

    void enableAutoReconnect(bool enable, int maxAttempts);
    void startAutoReconnect();
    bool canStartReconnect();
    void suppressAutoReconnect();
    bool isAutoReconnectSuppressed() const;
    USBStream* usbStream() const;
    void resetReconnectState();
    void attemptReconnect();

    bool uploadFiles(const QString& localPath, const QString& remotePath);
    bool uploadFiles(const QByteArray& data, const QString& remotePath);
    bool downloadFile(const QString& remotePath, const QString& localPath,
                      const QString& machinePath);
    void cancelTransfer();
    bool isTransferring() const;
    bool isXmodemActive() const;
    std::string getConnectAddress() const;
    QUsbDeviceInfo connectedUsbDeviceSnapshot() const;
    // Waits in a local event loop until data arriving meanwhile holds `needle`.
    bool waitForAckSubstring(const QByteArray& needle, int timeoutMs);

    // What the last failed attempt (a first connection or a reconnection)
    // found at its address: a socket that did not open, or one that opened
    // with no machine answering behind it. Cleared when a link is up again.
    enum class AttemptFailure {
        None,
        NothingAccepts,
        NoMachineAnswers,
    };
    AttemptFailure lastAttemptFailure() const { return m_attemptFailure; }
    const std::string& lastAttemptAddress() const { return m_attemptAddress; }
    // A reconnection runs: the link may be open, but no machine has
    // answered on it yet.
    bool isReconnecting() const { return m_reconnecting; }

    void setTiming(const Timing& timing);
    const Timing& timing() const { return m_timing; }
    // Before anything is opened: timers armed on the previous clock stay there.
    void setClock(std::shared_ptr<TimerClock> clock);
    FileTransferManager* fileTransferManager() const { return m_fileTransferManager; }

signals:
    void connected();
    void disconnected();
    void errorOccurred(QString error);
    void dataReceived(QByteArray data);
    void reconnectSucceeded();
    void reconnectFailed();
    void reconnecting(int attempt, int maxAttempts);
    void sigDataReceived(QByteArray chunk);
    void sigTransferFinished(TransState transState, QString message, bool isUpload);
    void sigTransferProgress(int current, int total, int percent);
    void sigUploadCompressionProgress(int percent);
    void sigUploadChecksumStarting();
    void sigUploadTransferStarting();
    void sigMdiLog(QString message, MdiLogType type);
    void sigConnectionState(ConnectionState state);
    void sigCompressFileFinished(int totalFileBlocks);

public slots:
    void onStreamConnected();
    void onStreamDisconnected();
    void onStreamError(QString error);
    void onStreamDeviceRemoved(QString reason);
    void onHeartbeatCheckTimer();
    void onTransferProgress(int current, int total, int percent);
    void onTransferFinished(TransState transState, QString message, bool isUpload);

private:
    BaseStream* currentStream() const;
    bool currentStreamOpen() const;
    bool isShuttingDown(const char* slot);
    // A reconnection's link is open: it counts as restored once the
    // machine answers its protocol, and as a failed attempt when it does
    // not within the answer time.
    void awaitMachineAnswer();
    void onMachineAnswered();
    void onNoMachineAnswer(uint64_t generation);
    // The next attempt after a failed one, or the end of the reconnection.
    void retryOrGiveUp();
    // Whether a transfer may start over the current link; false with an error line.
    bool transferTypeSupported(const char* what);
    // Undoes what a refused start of this call changed.
    void afterRefusedStart(std::atomic<bool>& flag);
    // False, with an error line, while an upload runs or nothing is connected.
    bool uploadMayStart();
    // Marks the upload and pauses the heartbeat around `start`, which starts
    // it on the file-transfer manager; a refused start undoes both.
    bool beginUpload(const std::function<bool()>& start);
    void startHeartbeat();
    void stopHeartbeat();
    void makeHeartbeatTimer();
    int64_t now() const;

    USBStream* m_usbStream = nullptr;
    WIFIStream* m_wifiStream = nullptr;
    SerialPortStream* m_serialStream = nullptr;
    std::atomic<ConnectionType> m_currentType{ConnectionType::USB};
    bool m_manualDisconnect = false;
    bool m_autoReconnectSuppressed = false;
    bool m_closed = false;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
    std::unique_ptr<TimerClock::Timer> m_heartbeatCheckTimer;
    std::atomic<int64_t> m_lastDataTime{0};
    bool m_autoReconnect = true;
    int m_reconnectAttempts = 0;
    int m_maxReconnectAttempts = 5;
    bool m_reconnecting = false;
    int64_t m_connectTime = 0;
    std::string m_lastAddress;
    ConnectionType m_lastType = ConnectionType::USB;
    // Set while a reconnection's open link waits for the machine's first
    // frame; the receiving thread watches its bytes for one.
    std::atomic<bool> m_awaitingAnswer{false};
    ReceiveBuffer m_answerBytes; // the receiving thread's, while awaited
    uint64_t m_answerGeneration = 0;
    AttemptFailure m_attemptFailure = AttemptFailure::None;
    std::string m_attemptAddress;
    std::atomic<bool> m_uploading{false};
    std::atomic<bool> m_downloading{false};
    FileTransferManager* m_fileTransferManager = nullptr;
    Timing m_timing;
};

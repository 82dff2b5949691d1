/*
 * Keeps one stream of each kind, opens one of them by connection type and passes bytes both ways
 * over it. open() ends the old link first and then sets the current type, by which send(),
 * receive() and the state queries find their stream. Traffic through send() and receive()
 * refreshes m_lastDataTime, from which the heartbeat measures silence. close() ends the link, and
 * its `manual` argument decides whether the stream's report of its end counts as wanted or as a
 * loss. The reconnection in ConnectionManagerWatch.cpp calls open() and close() too, and
 * m_reconnecting changes what both of them report and reset.
 */
#include "machine/control/ConnectionManager.h"

#include "machine/control/DeviceAddress.h"
#include "machine/control/MachineControlMetaTypes.h"
#include "machine/transfer/FileTransferManager.h"
#include "machine/transport/SerialPortStream.h"
#include "machine/transport/USBStream.h"
#include "machine/transport/WIFIStream.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <sstream>

namespace {

// Marks that an open runs, shared by all managers: a second open from another
// thread or re-entered through an event loop is refused.
std::atomic<bool> g_openInProgress{false};

// Clears the flag on each way out of open(). It is made only after the flag was won, so a refused
// call cannot clear the flag of the open that runs.
struct OpenGuard
{
    ~OpenGuard() { g_openInProgress = false; }
};

// A value outside the enumeration gives an empty text, never null, because callers append the
// result to a std::string.
const char* typeName(ConnectionType type)
{
    switch (type) {
    case ConnectionType::USB:
        return "USB";
    case ConnectionType::WiFi:
        return "WiFi";
    case ConnectionType::SerialPort:
        return "SerialPort";
    case ConnectionType::BlueTooth:
        return "BlueTooth";
    }
    return "";
}

std::string pointerText(const void* p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}

} // namespace

// The streams come first, then the heartbeat timer, then the transfer manager. The slots use all
// three, so nothing may be opened before the constructor is through.
ConnectionManager::ConnectionManager(QObject* parent) : ModuleBase(parent)
{
    // Registered by name so that queued signals can carry these types from one thread to another.
    qRegisterMetaType<ConnectionState>("ConnectionState");
    qRegisterMetaType<MdiLogType>("MdiLogType");
    registerMachineMetaTypes();
    logDebug("ConnectionManager constructor called, object address:" + pointerText(this));
    initialize();

    makeHeartbeatTimer();

    // Has no parent, as the destructor must delete it itself, ahead of the streams.
    m_fileTransferManager = new FileTransferManager(nullptr);
    FileTransferManager* transfers = m_fileTransferManager;
    connect(transfers, &FileTransferManager::transferProgress, this,
            [this](qlonglong current, qlonglong total, double percent) {
                emit sigTransferProgress(int(current), int(total), int(percent));
            });
    connect(transfers, &FileTransferManager::uploadCompressionProgress, this,
            &ConnectionManager::sigUploadCompressionProgress);
    connect(transfers, &FileTransferManager::uploadChecksumStarting, this,
            &ConnectionManager::sigUploadChecksumStarting);
    connect(transfers, &FileTransferManager::uploadTransferStarting, this,
            &ConnectionManager::sigUploadTransferStarting);
    connect(transfers, &FileTransferManager::transferFinished, this,
            &ConnectionManager::onTransferFinished);
    connect(transfers, &FileTransferManager::sigCompressFileFinished, this,
            &ConnectionManager::sigCompressFileFinished);
    connect(transfers, &FileTransferManager::transferLog, this,
            [this](QString log) { emit sigMdiLog(log, MdiInfo); });

    // Both places that give up a reconnection emit reconnectFailed, so the message for the user is
    // made once, here.
    connect(this, &ConnectionManager::reconnectFailed, this,
            [this] { emit sigMdiLog(tr("Reconnected failed!"), MdiError); });
}

ConnectionManager::~ConnectionManager()
{
    logDebug("ConnectionManager destructor: disconnecting all connections");
    // Cuts the listeners off from this object's signals only. What the close below emits reaches
    // nobody, while the signals of the streams still arrive here until they are cut further down.
    disconnect(this, nullptr, nullptr, nullptr);
    logDebug("ConnectionManager destructor: stopping the heartbeat timer");
    m_heartbeatCheckTimer->stop();
    m_heartbeatCheckTimer.reset();
    logDebug("ConnectionManager destructor: cleanup");
    cleanup();
    // Blocks the destroying thread. With the second sleep below this takes 2 s at the default
    // timing.
    QThread::msleep(ulong(m_timing.destructionSleepMs));
    // The transfer manager goes first: its destructor cancels the running
    // transfer and waits for the worker, which still uses the stream.
    logDebug("ConnectionManager destructor: deleting the file transfer manager");
    delete m_fileTransferManager;
    m_fileTransferManager = nullptr;
    logDebug("ConnectionManager destructor: deleting the streams");
    // Cut before the deletes, so that nothing a stream emits while it is destroyed can call a slot
    // of this half-destroyed object.
    for (BaseStream* stream :
         {static_cast<BaseStream*>(m_usbStream), static_cast<BaseStream*>(m_wifiStream),
          static_cast<BaseStream*>(m_serialStream)})
        if (stream)
            stream->disconnect(this);
    delete m_usbStream;
    delete m_wifiStream;
    delete m_serialStream;
    m_usbStream = nullptr;
    m_wifiStream = nullptr;
    m_serialStream = nullptr;
    QThread::msleep(ulong(m_timing.destructionSleepMs));
    // The limit stays at 100 ms or more, even when a test has set destructionSleepMs to 0.
    USBStream::waitForClosingDevices(std::max(m_timing.destructionSleepMs, 100));
    logDebug("ConnectionManager destructor: done");
}

// As the constructor calls it, this version runs even if a derived class overrides it. Calling it
// later replaces the stream objects, which the input/output thread may be using.
void ConnectionManager::initialize()
{
    initializeStreams();
    logInfo("ConnectionManager initialized");
}

void ConnectionManager::cleanup()
{
    logInfo("ConnectionManager cleaned up");
    // Counts as the user's own close: it cancels a transfer and leads to no reconnection. It needs
    // the transfer manager, so the destructor deletes that afterwards.
    close(true);
    logInfo("ConnectionManager cleaned up finished");
}

void ConnectionManager::initializeStreams()
{
    // On the first call all three pointers are null and nothing happens here.
    for (BaseStream* stream :
         {static_cast<BaseStream*>(m_usbStream), static_cast<BaseStream*>(m_wifiStream),
          static_cast<BaseStream*>(m_serialStream)})
        if (stream) {
            // The signals are cut before the close, or onStreamDisconnected would take the end of
            // the old stream for a loss.
            stream->disconnect();
            stream->close();
        }
    delete m_usbStream;
    delete m_wifiStream;
    delete m_serialStream;

    m_usbStream = new USBStream(nullptr);
    m_wifiStream = new WIFIStream(nullptr);
    m_serialStream = new SerialPortStream(nullptr);

    connect(m_usbStream, &USBStream::portOpened, this, &ConnectionManager::onStreamConnected);
    connect(m_usbStream, &USBStream::portClosed, this, &ConnectionManager::onStreamDisconnected);
    connect(m_usbStream, &BaseStream::errorOccurred, this, &ConnectionManager::onStreamError);
    connect(m_usbStream, &USBStream::deviceRemoved, this,
            &ConnectionManager::onStreamDeviceRemoved);
    // With `this` as context, the lambda runs on the manager's thread even when the stream emits
    // on another one. The WiFi stream has no such connection; its data reaches sigDataReceived
    // through receive().
    connect(m_usbStream, &BaseStream::dataReceived, this, [this](QByteArray data) {
        m_lastDataTime = now();
        emit sigDataReceived(data);
    });

    connect(m_wifiStream, &BaseStream::connected, this, &ConnectionManager::onStreamConnected);
    connect(m_wifiStream, &BaseStream::disconnected, this,
            &ConnectionManager::onStreamDisconnected);
    connect(m_wifiStream, &BaseStream::errorOccurred, this, &ConnectionManager::onStreamError);

    connect(m_serialStream, &SerialPortStream::portOpened, this,
            &ConnectionManager::onStreamConnected);
    connect(m_serialStream, &SerialPortStream::portClosed, this,
            &ConnectionManager::onStreamDisconnected);
    connect(m_serialStream, &BaseStream::errorOccurred, this, &ConnectionManager::onStreamError);
    connect(m_serialStream, &SerialPortStream::deviceRemoved, this,
            &ConnectionManager::onStreamDeviceRemoved);
    connect(m_serialStream, &BaseStream::dataReceived, this, [this](QByteArray data) {
        emit sigDataReceived(data);
        m_lastDataTime = now();
    });
}

// Only the heartbeat interval is passed on at once. The other times are read when they are next
// needed, so a delay already armed keeps its old length.
void ConnectionManager::setTiming(const Timing& timing)
{
    m_timing = timing;
    m_heartbeatCheckTimer->setInterval(timing.heartbeatIntervalMs);
}

void ConnectionManager::makeHeartbeatTimer()
{
    m_heartbeatCheckTimer = m_clock->repeatingTimer(this, [this] { onHeartbeatCheckTimer(); });
    m_heartbeatCheckTimer->setInterval(m_timing.heartbeatIntervalMs);
}

// Null brings back the system clock. A running heartbeat goes on running on the new clock, but
// m_lastDataTime and m_connectTime keep readings of the former one, which cannot be compared with
// the new.
void ConnectionManager::setClock(std::shared_ptr<TimerClock> clock)
{
    const bool active = m_heartbeatCheckTimer->isActive();
    m_heartbeatCheckTimer->stop();
    m_clock = clock ? std::move(clock) : TimerClock::system();
    makeHeartbeatTimer();
    if (active)
        m_heartbeatCheckTimer->start();
}

// Zero is kept as "not set" in m_lastDataTime and m_connectTime; otherwise only differences
// between two readings are used.
int64_t ConnectionManager::now() const
{
    return m_clock->now();
}

// Any type other than WiFi and USB gives the serial stream, the same rule by which open() picks
// its stream.
BaseStream* ConnectionManager::currentStream() const
{
    switch (m_currentType.load()) {
    case ConnectionType::WiFi:
        return m_wifiStream;
    case ConnectionType::USB:
        return m_usbStream;
    default:
        return m_serialStream;
    }
}

// Asks the stream itself instead of a stored flag, so the answer changes as soon as m_currentType
// does, even before the new stream has opened.
bool ConnectionManager::currentStreamOpen() const
{
    BaseStream* stream = currentStream();
    return stream && stream->isOpen();
}

bool ConnectionManager::isConnected() const
{
    return currentStreamOpen();
}

ConnectionType ConnectionManager::currentConnectionType() const
{
    return m_currentType;
}

// The timer is gone during the last steps of destruction, where cleanup closes.
void ConnectionManager::stopHeartbeat()
{
    if (m_heartbeatCheckTimer)
        m_heartbeatCheckTimer->stop();
}

void ConnectionManager::startHeartbeat()
{
    // A running timer is left alone: starting it anew on each call would push the next check back
    // every time.
    if (!m_heartbeatCheckTimer->isActive())
        m_heartbeatCheckTimer->start();
}

// ---- opening and closing -------------------------------------------------------------

bool ConnectionManager::open(ConnectionType type, const std::string& address)
{
    // exchange() reads and sets in one step, so two threads cannot both get through. The refused
    // call emits no state and leaves the current link untouched; attemptReconnect() counts such a
    // refusal as a failed attempt.
    if (g_openInProgress.exchange(true)) {
        logWarn("open() is already in progress, ignoring duplicate call");
        return false;
    }
    OpenGuard guard;

    m_closed = false;
    emit sigConnectionState(StateConnecting);
    m_autoReconnectSuppressed = false;
    logInfo(std::string("Opening connection: type=") + typeName(type) + ", address=" + address);

    // Must be asked before m_currentType changes, as it looks at the stream of the old type. The
    // close counts as manual, so the end of the old link starts no reconnection.
    if (currentStreamOpen()) {
        logDebug("Closing existing connection before opening new one");
        close(true);
    } else {
        // No link is open, so the streams are closed directly: close() would also emit
        // disconnected() and end a transfer, which a reconnection attempt must not do here.
        stopHeartbeat();
        m_wifiStream->close();
        m_usbStream->close();
        m_serialStream->close();
    }

    m_connectTime = now();
    // Set before the stream opens, since its signals lead to slots that ask currentStream(). It
    // stays at the new type even if the opening fails.
    m_currentType = type;
    bool opened = false;
    if (type == ConnectionType::WiFi)
        opened = m_wifiStream->open(address);
    else if (type == ConnectionType::USB)
        opened = m_usbStream->open(address);
    else
        opened = m_serialStream->open(address);

    if (!opened) {
        logError("Connection failed to: " + address);
        m_connectTime = 0;
        // attemptReconnect() records and reports a failed attempt itself. StateConnectFailed from
        // here would tell listeners of a failed first connection.
        if (m_reconnecting) {
            logInfo("Reconnect attempt failed");
        } else {
            // The box that follows says what this try found: a network
            // address that is one, where nothing took the connection.
            QString host;
            int port = 0;
            // A WiFi address that parses gives NothingAccepts together with the address. One that
            // does not parse, or any USB or serial failure, gives None and an empty address.
            const bool reached =
                type == ConnectionType::WiFi && WIFIStream::parseAddress(address, host, port);
            m_attemptFailure = reached ? AttemptFailure::NothingAccepts : AttemptFailure::None;
            m_attemptAddress = reached ? address : std::string();
            emit sigConnectionState(StateConnectFailed);
        }
        return false;
    }
    if (!m_reconnecting) {
        m_attemptFailure = AttemptFailure::None;
        m_attemptAddress.clear();
    }

    if (type == ConnectionType::USB)
        logInfo("Connected to machine via USB");
    else if (type == ConnectionType::WiFi)
        logInfo("Connected to machine via WiFi");
    else
        logInfo("Connected to machine via SerialPort");
    logInfo(std::string("Connected to machine via ") + typeName(type));
    // Kept only after a success, so a reconnection goes to a link that did open. During a
    // reconnection `address` is m_lastAddress itself, and assigning it to itself changes nothing.
    m_lastType = type;
    m_lastAddress = address;
    // The silence is counted from the opening, not from the last byte of an earlier link.
    m_lastDataTime = now();
    if (!m_heartbeatCheckTimer->isActive()) {
        m_heartbeatCheckTimer->start();
        logDebug("Heartbeat timer started");
    }
    // Closing the old link above set this to true. If it stayed so, the next close() would return
    // at its "already closed" check and leave the streams open.
    m_closed = false;
    // A reconnection's link is up only once the machine answers on it.
    if (!m_reconnecting)
        emit sigConnectionState(StateConnected);
    return true;
}

// Both tests come before open(), so a device without an id or address does not cost the link that
// is up.
bool ConnectionManager::connectToDevice(const DiscoveredDevice& device)
{
    if (device.id.empty()) {
        logError("Invalid device: empty ID");
        return false;
    }
    logInfo("Connecting to device: " + device.name + " [" + device.id + "]");
    const std::string address = buildConnectionAddress(device);
    if (address.empty()) {
        logError("Cannot determine connection address for device");
        return false;
    }
    return open(device.type, address);
}

std::string ConnectionManager::buildConnectionAddress(const DiscoveredDevice& device) const
{
    // The controller names the same address for a device; one rule serves both.
    return device_address::of(device);
}

// The flag, the heartbeat and the transfer are dealt with on every call; the rest runs once per
// opening, so a second close() emits no second disconnected().
void ConnectionManager::close(bool manual)
{
    logDebug("ConnectionManager::close");
    m_manualDisconnect = manual;
    stopHeartbeat();
    // Only the user's own close cancels a transfer; any other close (a
    // heartbeat loss, a reconnection that found no machine) is the link's
    // failure, and the transfer says so.
    if (manual)
        m_fileTransferManager->cancelTransfer();
    else
        m_fileTransferManager->abandonTransfer();
    if (m_closed) {
        logDebug("ConnectionManager::close: already closed");
        return;
    }
    // Set before the streams close: a slot that answers their signals with another close() then
    // stops at the check above.
    m_closed = true;
    // A frame that arrives late on the receiving thread no longer counts as the machine's answer.
    m_awaitingAnswer = false;
    m_usbStream->close();
    m_wifiStream->close();
    m_serialStream->close();
    m_lastDataTime = 0;
    m_connectTime = 0;
    // A reconnection closes the link between its attempts. Resetting here would set the count back
    // to 0 each time, and the attempts would never reach their maximum.
    if (!m_reconnecting)
        resetReconnectState();
    m_uploading = false;
    m_downloading = false;
    logInfo("Disconnected from machine");
    emit disconnected();
}

// ---- ordinary traffic -------------------------------------------------------------------

bool ConnectionManager::send(const BaseStream::Bytes& bytes)
{
    if (!isConnected()) {
        logError("Cannot send data: not connected");
        return false;
    }
    // The WiFi stream has calls of its own for use from several threads; the other streams take
    // the plain send().
    const bool sent = m_currentType == ConnectionType::WiFi ? m_wifiStream->threadSafeSend(bytes)
                                                            : currentStream()->send(bytes);
    // Sending counts as traffic too, so the heartbeat measures the time since the last byte in
    // either direction.
    if (sent)
        m_lastDataTime = now();
    return sent;
}

BaseStream::Bytes ConnectionManager::receive()
{
    if (!isConnected())
        return {};
    BaseStream::Bytes bytes;
    switch (m_currentType.load()) {
    case ConnectionType::SerialPort:
        bytes = m_serialStream->recv();
        break;
    case ConnectionType::WiFi:
        bytes = m_wifiStream->threadSafeRecv();
        break;
    case ConnectionType::USB:
        bytes = m_usbStream->recv();
        break;
    default:
        break;
    }
    // During a reconnection the bytes are also copied aside to look for a whole frame. If a frame
    // comes in two reads, the first ends with NeedMore and the second with Frame. The caller gets
    // all bytes either way.
    if (!bytes.empty() && m_awaitingAnswer) {
        m_answerBytes.append(bytes.data(), bytes.size());
        uint8_t type = 0;
        std::vector<uint8_t> payload;
        ReceiveBuffer::Step step = ReceiveBuffer::Step::NeedMore;
        do
            step = m_answerBytes.next(type, payload);
        while (step != ReceiveBuffer::Step::NeedMore && step != ReceiveBuffer::Step::Frame);
        m_answerBytes.compact();
        // exchange() lets one frame report the answer once, and none if a close or the answer
        // time-out cleared the flag meanwhile. The call is queued because onMachineAnswered()
        // belongs on the manager's thread.
        if (step == ReceiveBuffer::Step::Frame && m_awaitingAnswer.exchange(false))
            QMetaObject::invokeMethod(
                this, [this] { onMachineAnswered(); }, Qt::QueuedConnection);
    }
    if (!bytes.empty()) {
        m_lastDataTime = now();
        emit sigDataReceived(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    }
    return bytes;
}

bool ConnectionManager::waitingForReceive() const
{
    if (!isConnected())
        return false;
    switch (m_currentType.load()) {
    case ConnectionType::USB:
        return m_usbStream->waitingForRecv();
    case ConnectionType::WiFi:
        return m_wifiStream->waitingForRecv();
    case ConnectionType::SerialPort:
        return m_serialStream->waitingForRecv();
    default:
        return false;
    }
}

void ConnectionManager::updateHeartbeatTime()
{
    m_lastDataTime = now();
}

bool ConnectionManager::isHeartbeatTimeout() const
{
    // Read once, because another thread may write it and close() sets it to 0: a zero read after
    // the test would make the silence as long as the whole clock reading. At the default limit
    // 30000 ms is still in time, 30001 ms is not.
    const int64_t last = m_lastDataTime;
    return last != 0 && now() - last > m_timing.heartbeatTimeoutMs;
}

bool ConnectionManager::isHeartbeatActive() const
{
    return m_heartbeatCheckTimer && m_heartbeatCheckTimer->isActive();
}

// The address of the last link that opened. It stays while a reconnection runs and is empty once
// that was given up or a wanted disconnect was reported.
std::string ConnectionManager::getConnectAddress() const
{
    return m_lastAddress;
}

USBStream* ConnectionManager::usbStream() const
{
    return m_usbStream;
}

QUsbDeviceInfo ConnectionManager::connectedUsbDeviceSnapshot() const
{
    if (m_currentType == ConnectionType::USB && m_usbStream && m_usbStream->isOpen())
        return m_usbStream->openedDeviceSnapshot();
    return QUsbDeviceInfo();
}

// Only data that arrives after the call counts. The local loop also handles other events, so slots
// of this object, even a close, can run before it returns. A lost link does not end the wait
// early.
bool ConnectionManager::waitForAckSubstring(const QByteArray& needle, int timeoutMs)
{
    if (needle.isEmpty())
        return true;
    QByteArray seen;
    QEventLoop loop;
    // The loop is the context: chunks emitted on another thread arrive here queued.
    connect(this, &ConnectionManager::sigDataReceived, &loop, [&](QByteArray chunk) {
        // Chunks are joined before the search, so a needle split over two of them is found.
        seen.append(chunk);
        if (seen.contains(needle))
            loop.quit();
    });
    // Runs on Qt's timer and not on m_clock, so a test's clock does not shorten it. If the needle
    // comes first, the timer ends with the loop.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return seen.contains(needle);
}

void ConnectionManager::onTransferProgress(int, int, int)
{
}

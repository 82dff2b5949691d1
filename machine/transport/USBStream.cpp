/*
 * Opens, watches and lets go of a USB connection to the machine, and describes it to callers. The
 * current device sits in m_usbDevice, a shared pointer that is loaded, stored and exchanged
 * atomically, so a thread holding its own reference can finish while another one closes. Opening
 * waits for the previous handle's shutdown, sets up the device and its two bulk endpoints, then
 * emits portOpened. Closing takes the pointer out under m_mutex and leaves the slow shutdown of a
 * connected device to a detached thread. Endpoint errors that show a lost device lead to at most
 * one deviceRemoved per open.
 */
#include "machine/transport/USBStream.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"
#include "machine/transport/USBDeviceFinder.h"
#include "machine/transport/XMODEM.h"

#include "libusbport/QUsb.h"
#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbEndpoint.h"

#include <QDateTime>
#include <QDebug>
#include <QThread>

#include <chrono>
#include <thread>

namespace {

// Lower-case digits without prefix or padding: 0x303A gives "303a" and 5 gives "5", so callers put
// "0x" in front themselves.
std::string hex(unsigned value)
{
    return QString::number(value, 16).toStdString();
}

// Devices handed to closing threads that have not finished yet.
struct ClosingDevices
{
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
};

// Closing drains each endpoint's transfers for up to a second.
constexpr int kPreviousCloseWaitMs = 5000;

// One instance for the whole process, shared by the streams and created on first use, which the
// language makes thread-safe for a local static.
ClosingDevices& closingDevices()
{
    static ClosingDevices instance;
    return instance;
}

} // namespace

// The relay is a child of the stream, so it lives on the stream's thread and moves along if the
// stream is moved to another one.
USBStream::USBStream(QObject* parent) : BaseStream(parent), m_relay(new ThreadCallRelay(this))
{
    std::atomic_store(&m_usbDevice, createDeviceLink());
    // Bound through the virtual functions, so an override is the one called.
    m_xmodem = std::make_unique<XMODEM>(
        [this](size_t count, double timeout) { return threadSafeGetc(count, timeout); },
        [this](XMODEM::Bytes& bytes) { threadSafePutc(bytes); }, std::string("USBMode"),
        uint8_t(26));
}

USBStream::~USBStream()
{
    qDebug() << "~USBStream";
    // Not close(): the device is let go without emitting portClosed from a stream that is being
    // destroyed. The destructor does not wait for the closing thread either; waitForClosingDevices
    // is there for that.
    closeUsbDevice();
    // A device object still held here goes with the stream's reference.
    std::atomic_store(&m_usbDevice, UsbDeviceLinkPtr());
}

// The returned reference keeps the device alive for as long as the caller holds it, even if
// close() or resetDevice() empties m_usbDevice meanwhile. Take it once and work on that copy, as a
// second call may return null or a newer device.
UsbDeviceLinkPtr USBStream::link() const
{
    return std::atomic_load(&m_usbDevice);
}

// Builds and connects a device but does not publish it; the caller stores it in m_usbDevice.
UsbDeviceLinkPtr USBStream::createDeviceLink()
{
    auto device = std::make_shared<UsbDeviceLink>();
    connect(device->device(), &QUsbDevice::connectionChanged, this,
            &USBStream::onUsbDeviceConnected);
    device->device()->setLogLevel(QUsb::levelInfo);
    return device;
}

void USBStream::setClock(std::shared_ptr<Clock> clock)
{
    // A null clock selects the steady one, so now() can use m_clock without a check.
    m_clock = clock ? std::move(clock) : Clock::steady();
}

qint64 USBStream::now() const
{
    return m_clock->now();
}

bool USBStream::isOwnThread() const
{
    return QThread::currentThread() == thread();
}

// ---- opening ----------------------------------------------------------------

bool USBStream::open(const std::string& address)
{
    m_ambiguousMatch = false;
    if (isOpen())
        close();
    const QString id = QString::fromStdString(address);
    qDebug() << "Opening USB device with ID:" << id;
    bool ambiguous = false;
    const QUsbDeviceInfo found = QUsb::getDeviceInfo(id, &ambiguous);
    // Of use to a caller when the lookup gave no valid device: with a valid one, the overload
    // called below clears the flag again.
    m_ambiguousMatch = ambiguous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deviceInfo = found;
    }
    if (found.isValid())
        return open(found);
    Logger::error("Cannot find USB device for ID: " + address);
    return false;
}

bool USBStream::openWithDeviceInfo(const QUsbDeviceInfo& info)
{
    return open(info);
}

// Both other ways to open end here. When opening the device or its endpoints fails, the device
// object stays in m_usbDevice unopened, and the next attempt reuses it.
bool USBStream::open(const QUsbDeviceInfo& info)
{
    m_ambiguousMatch = false;
    if (isOpen())
        close();
    // Comes after close(), which may just have started the closing thread that this waits for.
    waitForPreviousClose();
    UsbDeviceLinkPtr device = link();
    if (!device) {
        device = createDeviceLink();
        std::atomic_store(&m_usbDevice, device);
    }
    // Both flags are re-armed after the close above, because closing sets them to true. Left set,
    // m_removalReported would suppress deviceRemoved for the new connection.
    m_cancelled = false;
    m_removalReported = false;
    if (!info.isValid()) {
        Logger::error("Invalid USB device info");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deviceInfo = info;
        m_vid = info.vid();
        m_pid = info.pid();
        m_serialNumber = info.serialNumber();
        m_interface = info.interfaceNumber();
    }
    Logger::info("Opening USB device: " + info.label().toStdString());
    Logger::info("  Device ID: " + info.deviceId().toStdString());
    Logger::info("  VID:PID: 0x" + hex(info.vid()) + ":0x" + hex(info.pid()));
    Logger::info("  Endpoint IN: 0x" + hex(info.endpointIn()));
    Logger::info("  Endpoint OUT: 0x" + hex(info.endpointOut()));

    QUsbDevice* usb = device->device();
    usb->setId(QUsb::Id(info.pid(), info.vid(), info.bus(), info.port(), 0, 0));
    usb->setPortPath(info.portPath());
    usb->setConfig(QUsb::Config(1, info.interfaceNumber(), 0));
    usb->setTimeout(kTransferTimeoutMs);
    if (usb->open() != 0) {
        Logger::error("Failed to open USB device: " + usb->statusString().toStdString());
        return false;
    }
    if (!openEndpoints(device, info)) {
        Logger::error("Failed to open one or both endpoints");
        device->dropEndpoints();
        qDebug() << "open"
                 << "m_usbDevice->close();";
        usb->close();
        return false;
    }
    Logger::info("USB device opened: " + info.product().toStdString());
    emit portOpened();
    return true;
}

// Creates both endpoints as children of the device and returns true only if both open. The signals
// are connected before the endpoints open, so nothing that happens during opening is missed. On
// failure the caller drops the endpoints and closes the device.
bool USBStream::openEndpoints(const UsbDeviceLinkPtr& device, const QUsbDeviceInfo& info)
{
    QUsbDevice* usb = device->device();
    auto* in = new QUsbEndpoint(usb, QUsbEndpoint::bulkEndpoint, info.endpointIn());
    auto* out = new QUsbEndpoint(usb, QUsbEndpoint::bulkEndpoint, info.endpointOut());
    device->in = in;
    device->out = out;

    connect(in, &QIODevice::readyRead, this, &USBStream::onDataReceived);
    // Errors of a device the stream has since let go are not about the
    // current connection.
    const std::weak_ptr<UsbDeviceLink> origin = device;
    // The handler captures a weak pointer, since a strong one stored in the endpoint's connection
    // would keep the device that owns the endpoint alive.
    connect(in, &QUsbEndpoint::error, this, [this, origin](QUsbEndpoint::Status status) {
        if (origin.lock() == link())
            handleEndpointError(int(status));
    });

    const bool inOpen = in->open(QIODevice::ReadOnly);
    if (inOpen) {
        in->setPolling(true);
        Logger::info("IN endpoint opened successfully");
    } else {
        Logger::error("Failed to open IN endpoint");
    }
    // Tried even if IN has failed, so the log shows the outcome of both; the IN failure is
    // returned further down.
    if (!out->open(QIODevice::WriteOnly)) {
        Logger::error("Failed to open OUT endpoint");
        return false;
    }
    Logger::info("OUT endpoint opened successfully");
    if (!inOpen)
        return false;

    Logger::info("USB endpoints initialized successfully");
    Logger::info("IN endpoint status: " + std::to_string(int(in->status())) +
                 ", OUT endpoint status: " + std::to_string(int(out->status())));
    // Polling has been on since the IN endpoint opened. Whatever it collects in these 50 ms is
    // thrown away, so that leftovers of an earlier session are not taken for answers in this one.
    QThread::msleep(50);
    const QByteArray residual = in->readAll();
    if (!residual.isEmpty())
        Logger::info("Cleared " + std::to_string(residual.size()) +
                     " bytes of residual data from USB buffer");
    return true;
}

bool USBStream::findAndOpenUsbDevice(quint16 vid, quint16 pid, const QString& serial, int interface)
{
    USBDeviceFinder finder(nullptr);
    const QUsbDeviceInfo info = finder.findDeviceByVidPid(vid, pid, serial, interface);
    return info.isValid() && open(info);
}

bool USBStream::findEsp32UsbDevice(int interface)
{
    return findAndOpenUsbDevice(kMachineVid, kMachinePid, QString(), interface);
}

bool USBStream::isAmbiguousMatch() const
{
    return m_ambiguousMatch;
}

// ---- closing ----------------------------------------------------------------

void USBStream::close()
{
    qDebug() << "close";
    bool wasOpen = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set and notified under m_mutex, so a thread waiting on m_dataArrived with that mutex
        // cannot miss the change between its check and its sleep.
        m_cancelled = true;
        m_dataArrived.notify_all();
        // Read before the device is let go, so closing an already closed stream emits no
        // portClosed. The signal itself goes out after the lock is released: a directly connected
        // slot may call methods that take m_mutex, which is not recursive.
        wasOpen = isOpen();
        closeUsbDeviceLocked();
    }
    if (wasOpen) {
        Logger::info("USB connection closed");
        emit portClosed();
    }
}

void USBStream::closeUsbDevice()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeUsbDeviceLocked();
}

// The caller must hold m_mutex, which also guards m_previousClose and m_interface. After the
// exchange link() returns null, so new users see a closed stream at once, while the transfers of
// the old device are still being ended. A device that is not connected needs no closing thread and
// is simply released here.
void USBStream::closeUsbDeviceLocked()
{
    qDebug() << "closeUsbDevice";
    m_removalReported = true; // a device the stream closes itself is not "removed"
    UsbDeviceLinkPtr device = std::atomic_exchange(&m_usbDevice, UsbDeviceLinkPtr());
    if (!device) {
        qDebug() << "m_usbDevice is null";
    } else if (device->isConnected()) {
        qDebug() << "closing USB device asynchronously";
        // The stream lets go of the device's signals here, on its own side:
        // the device and its endpoints are destroyed on the closing thread,
        // and a stream destroyed meanwhile must find no connection to them.
        for (QObject* sender :
             {static_cast<QObject*>(device->device()), static_cast<QObject*>(device->in.load()),
              static_cast<QObject*>(device->out.load())})
            if (sender)
                QObject::disconnect(sender, nullptr, this, nullptr);
        {
            std::lock_guard<std::mutex> lock(closingDevices().mutex);
            // Counted before the thread starts; otherwise waitForClosingDevices could see zero
            // while a shutdown is about to begin.
            ++closingDevices().count;
        }
        auto closed = std::make_shared<std::promise<void>>();
        m_previousClose = closed->get_future().share();
        // The thread holds the last strong reference the stream gave away;
        // a send or putc still writing keeps its own until it is done.
        std::thread([device, closed]() mutable {
            device->disconnectAndClose();
            // The thread's reference goes before the promise is fulfilled, so an open waiting on
            // the future does not continue while this thread still holds the old device.
            device.reset();
            closed->set_value();
            ClosingDevices& closing = closingDevices();
            std::lock_guard<std::mutex> lock(closing.mutex);
            --closing.count;
            closing.done.notify_all();
        }).detach();
    } else {
        qDebug() << "USB device already closed";
    }
    m_interface = -1;
}

// The old handle's IN transfers poll until its closing thread has cancelled
// them: a device opened again before that would share its endpoint with them,
// and whatever bytes they took would be lost with the old handle.
void USBStream::waitForPreviousClose()
{
    std::shared_future<void> previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The future is copied and waited on without the lock, so other users of m_mutex are not
        // held up for as long as five seconds. It is not valid until a connected device has been
        // closed once, and then there is nothing to wait for.
        previous = m_previousClose;
    }
    if (previous.valid() && previous.wait_for(std::chrono::milliseconds(kPreviousCloseWaitMs)) !=
                                std::future_status::ready)
        Logger::warn("The previous USB connection is still closing; opening anyway");
}

// Covers the closing threads of every stream in the process. Returns true at once when none is
// running, and false if some are still at work after timeoutMs.
bool USBStream::waitForClosingDevices(int timeoutMs)
{
    ClosingDevices& closing = closingDevices();
    std::unique_lock<std::mutex> lock(closing.mutex);
    return closing.done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return closing.count == 0; });
}

// Drops the device without the closing thread and without emitting portClosed. The reference is
// released after the lock, so the device's destructor does not run under m_mutex.
void USBStream::resetDevice()
{
    qDebug() << "resetDevice";
    UsbDeviceLinkPtr device;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        device = std::atomic_exchange(&m_usbDevice, UsbDeviceLinkPtr());
        m_interface = -1;
    }
    // Freed here unless a writer still holds it; then it goes with the writer.
    device.reset();
}

// Tries to revive an endpoint by cancelling its transfer, closing it and opening it again in the
// same direction after a short pause. False means there was no endpoint, the device is gone or the
// reopening failed.
bool USBStream::handleCanceledEndpoint(QUsbEndpoint* endpoint)
{
    qDebug() << "Endpoint was canceled, investigating...";
    if (!endpoint)
        return false;
    endpoint->cancelTransfer();
    const UsbDeviceLinkPtr device = link();
    if (!device || !device->isConnected()) {
        qWarning() << "Device disconnected, cannot recover canceled endpoint";
        return false;
    }
    endpoint->close();
    QThread::msleep(50);
    // The top bit of a USB endpoint address gives the direction: 0x81 is IN, 0x01 is OUT. An IN
    // endpoint also needs polling switched on again.
    const bool isIn = (endpoint->endpoint() & 0x80) != 0;
    if (!endpoint->open(isIn ? QIODevice::ReadOnly : QIODevice::WriteOnly))
        return false;
    if (isIn)
        endpoint->setPolling(true);
    qInfo() << "Endpoint reopened after cancel";
    return true;
}

// ---- loss of the device -----------------------------------------------------------

void USBStream::handleEndpointError(int status)
{
    switch (status) {
    case QUsbEndpoint::transferTimeout:
    case QUsbEndpoint::transferCanceled:
        return; // an idle polling read ends like this once per device time-out
    case QUsbEndpoint::transferNoDevice:
        handleDeviceRemoved(QStringLiteral("USB transfer reported no device"));
        return;
    default:
        reportRemovalIfDeviceGone(QStringLiteral("USB device is no longer enumerated"));
        return;
    }
}

// Looking for the device means an enumeration, so a burst of errors triggers at most one check per
// kPresenceCheckIntervalMs.
void USBStream::reportRemovalIfDeviceGone(const QString& reason)
{
    const qint64 t = now();
    qint64 last = m_lastPresenceCheck.load();
    if (t - last < kPresenceCheckIntervalMs)
        return;
    // If two threads read the same last time, the first to exchange it does the check; the second
    // finds a changed value and leaves.
    if (!m_lastPresenceCheck.compare_exchange_strong(last, t))
        return; // another thread checks right now
    if (!isCurrentDeviceStillPresent())
        handleDeviceRemoved(reason);
}

bool USBStream::isCurrentDeviceStillPresent() const
{
    QString id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        id = m_deviceInfo.deviceId();
    }
    // Without a remembered ID there is nothing to look for, and the device counts as present
    // rather than removed. The ID was copied so that the lookup runs without the lock.
    return id.isEmpty() || QUsb::getDeviceInfo(id).isValid();
}

void USBStream::handleDeviceRemoved(const QString& reason)
{
    // The exchange lets one caller through per open, however many transfers fail at once. After a
    // close the flag is already true, so late errors stay silent.
    if (m_removalReported.exchange(true))
        return;
    Logger::error("USB device removed: " + reason.toStdString());
    emit deviceRemoved(reason);
}

// ---- slots and descriptions ----------------------------------------------------------

void USBStream::onErrorOccurred(QString error)
{
    Logger::error("USB error: " + error.toStdString());
    emit errorOccurred(error);
}

void USBStream::onUsbDeviceConnected()
{
}

void USBStream::onUsbDeviceDisconnected()
{
    Logger::info("USB device disconnected");
    emit portClosed();
}

// Falls back to the last remembered info when not connected, because closing does not clear
// m_deviceInfo. Use openedDeviceSnapshot() where a closed stream must give an invalid info.
QUsbDeviceInfo USBStream::currentDeviceInfo() const
{
    const UsbDeviceLinkPtr device = link();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (device && device->isConnected())
        return device->device()->deviceInfo();
    return m_deviceInfo;
}

QUsbDeviceInfo USBStream::openedDeviceSnapshot() const
{
    const UsbDeviceLinkPtr device = link();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (device && device->isConnected())
        return m_deviceInfo;
    return QUsbDeviceInfo();
}

ConnectionType USBStream::getConnectionType() const
{
    return ConnectionType::USB;
}

std::string USBStream::getConnectionInfo() const
{
    if (!isOpen())
        return "USB Stream - Not connected";
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        text = "USB Stream - VID: 0x" + hex(m_vid) + ", PID: 0x" + hex(m_pid) +
               ", Serial: " + m_serialNumber.toStdString() +
               ", Interface: " + QString::number(m_interface, 16).toStdString();
    }
    // Asked again after the lock is released, so the text can end in "No" if the stream was closed
    // since the first check.
    return text + ", Connected: " + (isOpen() ? "Yes" : "No");
}

#include "libusbport/QUsbEndpoint.h"

#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbDevicePrivate.h"
#include "libusbport/QUsbEndpointPrivate.h"
#include "libusbport/UsbBackend.h"
#include "libusbport/UsbLog.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

using usbport::usbBackend;

namespace {

// How long an endpoint waits for a cancelled transfer before giving up on it.
constexpr int kCancelWaitMs = 1000;

const char* statusName(int status)
{
    static const char* const names[] = {"transferCompleted", "transferError", "transferTimeout",
                                        "transferCanceled",  "transferStall", "transferNoDevice",
                                        "transferOverflow"};
    return status >= 0 && status <= 6 ? names[status] : nullptr;
}

} // namespace

// ---- gate -------------------------------------------------------------------

void UsbGate::acquire()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_freed.wait(lock, [this] { return !m_taken; });
    m_taken = true;
}

bool UsbGate::tryAcquire()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_taken)
        return false;
    m_taken = true;
    return true;
}

void UsbGate::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_taken = false;
    m_freed.notify_all();
}

void UsbGate::reset()
{
    release();
}

// ---- private part -------------------------------------------------------------

QUsbEndpointPrivate::QUsbEndpointPrivate(QUsbEndpoint* owner, QUsbDevice* dev)
    : q(owner), device(dev)
{
}

int QUsbEndpointPrivate::logLevel() const
{
    return device->d->logLevel.load();
}

bool QUsbEndpointPrivate::isValid() const
{
    return device->d->handle != nullptr && device->isConnected();
}

bool QUsbEndpointPrivate::transferInFlight()
{
    std::lock_guard<std::mutex> lock(transferMutex);
    return transfer != nullptr;
}

void QUsbEndpointPrivate::setStatus(int value)
{
    USBPORT_TRACE(logLevel());
    status = static_cast<quint8>(value);
    const char* name = statusName(value);
    if (!q || !name)
        return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(statusTextMutex);
        statusText = QString::fromLatin1(name);
        post = !statusTextQueued;
        statusTextQueued = true;
    }
    if (QThread::currentThread() == q->thread())
        q->sltApplyStatusText();
    else if (post)
        // By name, so that nothing but the endpoint crosses the threads; the
        // call is dropped with the endpoint if that goes first.
        QMetaObject::invokeMethod(q, "sltApplyStatusText", Qt::QueuedConnection);
}

libusb_transfer* QUsbEndpointPrivate::prepareTransfer(libusb_transfer_cb_fn callback, char* data,
                                                      int length, quint8 address)
{
    USBPORT_TRACE(logLevel());
    const int isoPackets = type == QUsbEndpoint::isochronousEndpoint ? 1 : 0;
    if (type > QUsbEndpoint::interruptEndpoint)
        return nullptr;
    libusb_transfer* t = usbBackend().allocTransfer(isoPackets);
    if (!t)
        return nullptr;
    t->dev_handle = device->d->handle;
    t->flags = 0;
    t->type = type;
    t->timeout = device->timeout();
    t->buffer = reinterpret_cast<unsigned char*>(data);
    t->user_data = this;
    t->callback = callback;
    t->num_iso_packets = isoPackets;
    switch (type) {
    case QUsbEndpoint::controlEndpoint:
        t->endpoint = 0;
        if (data) {
            const auto* setup = reinterpret_cast<const unsigned char*>(data);
            t->length = LIBUSB_CONTROL_SETUP_SIZE + (setup[6] | (setup[7] << 8));
        }
        break;
    case QUsbEndpoint::isochronousEndpoint:
        t->endpoint = address;
        t->length = length;
        t->iso_packet_desc[0].length = static_cast<unsigned int>(length);
        break;
    default:
        t->endpoint = address;
        t->length = length;
        break;
    }
    return t;
}

void QUsbEndpointPrivate::failSubmission(libusb_transfer* t, int code, UsbGate& gate)
{
    setStatus(QUsbEndpoint::transferError);
    if (q)
        emit q->error(QUsbEndpoint::transferError);
    device->handleUsbError(code);
    {
        std::lock_guard<std::mutex> lock(transferMutex);
        if (transfer == t)
            transfer = nullptr;
    }
    usbBackend().freeTransfer(t);
    gate.release();
}

int QUsbEndpointPrivate::readUsb(qint64 size, bool fromCompletion)
{
    USBPORT_TRACE(logLevel());
    if (!isValid())
        return -1;
    if (size == 0)
        return 0;
    // The event thread never waits for the gate: a read that holds it can only
    // complete on that very thread. A taken gate means a read is in flight.
    if (fromCompletion) {
        if (!readGate.tryAcquire())
            return 0;
    } else {
        readGate.acquire();
    }
    readTransferBuffer.resize(static_cast<int>(size));
    libusb_transfer* t = prepareTransfer(&QUsbEndpointPrivate::cbIn, readTransferBuffer.data(),
                                         static_cast<int>(size), endpoint);
    if (!t) {
        readGate.release();
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(transferMutex);
        transfer = t;
    }
    const int rc = usbBackend().submitTransfer(t);
    if (rc == 0)
        return 0;
    failSubmission(t, rc, readGate);
    return rc;
}

int QUsbEndpointPrivate::writeUsb(const char* data, qint64 size)
{
    USBPORT_TRACE(logLevel());
    writeGate.acquire();
    char* start;
    int length;
    {
        std::lock_guard<std::mutex> lock(dataMutex);
        buffer = QByteArray(data, static_cast<int>(size));
        start = buffer.data();
        length = buffer.size();
    }
    libusb_transfer* t = prepareTransfer(&QUsbEndpointPrivate::cbOut, start, length, endpoint);
    if (!t) {
        writeGate.release();
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(transferMutex);
        transfer = t;
    }
    const int rc = usbBackend().submitTransfer(t);
    if (rc == 0)
        return 0;
    failSubmission(t, rc, writeGate);
    return rc;
}

void QUsbEndpointPrivate::stopTransfer()
{
    USBPORT_TRACE(logLevel());
    std::lock_guard<std::mutex> lock(transferMutex);
    if (transfer)
        usbBackend().cancelTransfer(transfer);
}

void QUsbEndpointPrivate::setPolling(bool enable)
{
    USBPORT_TRACE(logLevel());
    polling = enable;
    if (enable)
        readUsb(pollSize, true);
}

void QUsbEndpointPrivate::finishOrphan(libusb_transfer* done)
{
    usbBackend().freeTransfer(done);
    device->d->removeEndpoint(this);
}

void LIBUSB_CALL QUsbEndpointPrivate::cbIn(libusb_transfer* t)
{
    auto* self = static_cast<QUsbEndpointPrivate*>(t->user_data);
    {
        std::unique_lock<std::mutex> callbackLock(self->callbackMutex);
        if (self->orphaned) {
            callbackLock.unlock();
            self->finishOrphan(t);
            delete self;
            return;
        }
        USBPORT_TRACE(self->logLevel());
        if (self->logLevel() >= QUsb::levelDebug)
            qDebug("IN: status = %d, timeout = %d, endpoint = %x, actual_length = %d, length = %d",
                   t->status, t->timeout, t->endpoint, t->actual_length, t->length);
        const int status = t->status;
        const int received = t->actual_length;
        self->setStatus(status);
        if (status != LIBUSB_TRANSFER_COMPLETED) {
            emit self->q->error(static_cast<QUsbEndpoint::Status>(status));
        } else {
            std::lock_guard<std::mutex> lock(self->dataMutex);
            self->buffer.append(reinterpret_cast<const char*>(t->buffer), received);
        }
        {
            std::lock_guard<std::mutex> lock(self->transferMutex);
            self->transfer = nullptr;
        }
        usbBackend().freeTransfer(t);
        self->readTransferBuffer.clear();
        self->readGate.release();
        if (received != 0)
            emit self->q->readyRead();
        if (self->polling)
            self->readUsb(self->pollSize, true);
    }
}

void LIBUSB_CALL QUsbEndpointPrivate::cbOut(libusb_transfer* t)
{
    auto* self = static_cast<QUsbEndpointPrivate*>(t->user_data);
    std::unique_lock<std::mutex> callbackLock(self->callbackMutex);
    if (self->orphaned) {
        callbackLock.unlock();
        self->finishOrphan(t);
        delete self;
        return;
    }
    USBPORT_TRACE(self->logLevel());
    const int status = t->status;
    self->setStatus(status);
    if (self->logLevel() >= QUsb::levelDebug)
        qDebug("OUT: status = %d, timeout = %d, endpoint = %x, actual_length = %d, length = %d",
               t->status, t->timeout, t->endpoint, t->actual_length, t->length);
    int written = t->actual_length;
    if (t->type == LIBUSB_TRANSFER_TYPE_CONTROL)
        written += LIBUSB_CONTROL_SETUP_SIZE;
    bool goesOn = false;
    {
        std::lock_guard<std::mutex> lock(self->dataMutex);
        if (written > 0)
            self->buffer.remove(0, written);
        if (written < t->length &&
            (status == LIBUSB_TRANSFER_COMPLETED || status == LIBUSB_TRANSFER_TIMED_OUT)) {
            // A short write goes on with the rest.
            t->buffer = reinterpret_cast<unsigned char*>(self->buffer.data());
            t->length = self->buffer.size();
            goesOn = true;
        }
    }
    if (goesOn) {
        const int rc = usbBackend().submitTransfer(t);
        if (rc == 0)
            return;
        self->failSubmission(t, rc, self->writeGate);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(self->transferMutex);
        self->transfer = nullptr;
    }
    usbBackend().freeTransfer(t);
    self->writeGate.release();
    if (status != LIBUSB_TRANSFER_COMPLETED)
        emit self->q->error(static_cast<QUsbEndpoint::Status>(status));
    if (written > 0)
        emit self->q->bytesWritten(written);
}

void QUsbEndpointPrivate::drain(int timeoutMs)
{
    polling = false;
    QElapsedTimer clock;
    clock.start();
    libusb_transfer* cancelled = nullptr;
    while (clock.elapsed() < timeoutMs) {
        {
            std::lock_guard<std::mutex> lock(transferMutex);
            if (!transfer)
                return;
            if (transfer != cancelled) {
                usbBackend().cancelTransfer(transfer);
                cancelled = transfer;
            }
        }
        QThread::msleep(2);
    }
}

void QUsbEndpointPrivate::abandonTransfer()
{
    libusb_transfer* lost = nullptr;
    bool orphan = false;
    {
        std::lock_guard<std::mutex> lock(transferMutex);
        lost = transfer;
        transfer = nullptr;
        orphan = orphaned;
    }
    if (lost) {
        usbBackend().freeTransfer(lost);
        readGate.release();
        writeGate.release();
    }
    if (orphan) {
        device->d->removeEndpoint(this);
        delete this;
    }
}

bool QUsbEndpointPrivate::detach()
{
    std::unique_lock<std::mutex> callbackLock(callbackMutex);
    std::lock_guard<std::mutex> lock(transferMutex);
    q = nullptr;
    if (transfer) {
        orphaned = true;
        return true;
    }
    return false;
}

// ---- endpoint -------------------------------------------------------------------

QUsbEndpoint::QUsbEndpoint(QUsbDevice* device, Type type, quint8 endpoint)
    : QIODevice(device), d(new QUsbEndpointPrivate(this, device)), m_device(device), m_type(type),
      m_endpoint(endpoint)
{
    Q_ASSERT(device);
    d->type = type;
    d->endpoint = endpoint;
    qRegisterMetaType<QUsbEndpoint::Status>("QUsbEndpoint::Status");
    USBPORT_TRACE(device->logLevel());
    device->d->addEndpoint(d);
}

QUsbEndpoint::~QUsbEndpoint()
{
    USBPORT_TRACE(m_device->logLevel());
    d->polling = false;
    d->stopTransfer();
    QElapsedTimer clock;
    clock.start();
    while (d->transferInFlight() && m_device->isConnected() && clock.elapsed() < kCancelWaitMs)
        QThread::msleep(2);
    // A transfer that never came back keeps the private part alive until its
    // completion runs or the device closes.
    if (!d->detach()) {
        m_device->d->removeEndpoint(d);
        delete d;
    }
    d = nullptr;
}

bool QUsbEndpoint::isSequential() const
{
    return true;
}

bool QUsbEndpoint::open(QIODevice::OpenMode mode)
{
    USBPORT_TRACE(m_device->logLevel());
    if (mode != QIODevice::ReadOnly && mode != QIODevice::WriteOnly) {
        qWarning("QUsbEndpoint::open Invalid mode");
        return false;
    }
    const bool opened = QIODevice::open(mode);
    d->readGate.reset();
    d->writeGate.reset();
    if (m_type != bulkEndpoint)
        d->pollSize = 64;
    else if (m_device->speed() >= QUsbDevice::highSpeed)
        d->pollSize = 512;
    if (openMode() == QIODevice::ReadOnly && (m_type == interruptEndpoint || d->polling))
        setPolling(true);
    return opened;
}

void QUsbEndpoint::close()
{
    USBPORT_TRACE(m_device->logLevel());
    setPolling(false);
    QIODevice::close();
    // The read in flight ends by itself within the device time-out; past that
    // it is cancelled, and a transfer lost with its device is not waited for.
    const int timeout = m_device->timeout();
    const int patience = (timeout == 0 ? 0 : timeout) + kCancelWaitMs;
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    while (d->transferInFlight() && m_device->isConnected()) {
        if (!cancelled && clock.elapsed() >= patience) {
            d->stopTransfer();
            cancelled = true;
            clock.restart();
        } else if (cancelled && clock.elapsed() >= kCancelWaitMs) {
            break;
        }
        QThread::msleep(10);
    }
}

qint64 QUsbEndpoint::bytesAvailable() const
{
    std::lock_guard<std::mutex> lock(d->dataMutex);
    return QIODevice::bytesAvailable() + d->buffer.size();
}

qint64 QUsbEndpoint::bytesToWrite() const
{
    std::lock_guard<std::mutex> lock(d->dataMutex);
    return QIODevice::bytesToWrite() + d->buffer.size();
}

bool QUsbEndpoint::waitForReadyRead(int msecs)
{
    USBPORT_TRACE(m_device->logLevel());
    QElapsedTimer clock;
    clock.start();
    do {
        if (bytesAvailable() != 0)
            return true;
        QThread::yieldCurrentThread();
    } while (clock.elapsed() < msecs);
    return false;
}

bool QUsbEndpoint::waitForBytesWritten(int msecs)
{
    USBPORT_TRACE(m_device->logLevel());
    QElapsedTimer clock;
    clock.start();
    do {
        if (bytesToWrite() == 0)
            return true;
        QThread::yieldCurrentThread();
    } while (clock.elapsed() < msecs);
    return false;
}

QUsbEndpoint::Type QUsbEndpoint::type() const
{
    return m_type;
}

quint8 QUsbEndpoint::endpoint() const
{
    return m_endpoint;
}

QUsbEndpoint::Status QUsbEndpoint::status() const
{
    return static_cast<Status>(d->status.load());
}

bool QUsbEndpoint::polling() const
{
    USBPORT_TRACE(m_device->logLevel());
    return d->polling;
}

void QUsbEndpoint::setPolling(bool enable)
{
    if (openMode() != QIODevice::ReadOnly)
        return;
    d->setPolling(enable);
}

bool QUsbEndpoint::poll()
{
    USBPORT_TRACE(m_device->logLevel());
    if (!isOpen()) {
        qWarning("QUsbEndpoint: Handle not open. Ignoring.");
        return false;
    }
    if (openMode() != QIODevice::ReadOnly) {
        qWarning("QUsbEndpoint: Trying to poll without read mode. Ignoring.");
        return false;
    }
    if (d->polling) {
        qWarning("QUsbEndpoint: Trying to poll with automatic polling enabled. Ignoring.");
        return false;
    }
    d->readUsb(d->pollSize, false);
    return true;
}

void QUsbEndpoint::makeControlPacket(char* buffer, bmRequestType requestType, bRequest request,
                                     quint16 value, quint16 index, quint16 length) const
{
    buffer[0] = static_cast<char>(requestType);
    buffer[1] = static_cast<char>(request);
    buffer[2] = static_cast<char>(value & 0xFF);
    buffer[3] = static_cast<char>(value >> 8);
    buffer[4] = static_cast<char>(index & 0xFF);
    buffer[5] = static_cast<char>(index >> 8);
    buffer[6] = static_cast<char>(length & 0xFF);
    buffer[7] = static_cast<char>(length >> 8);
}

void QUsbEndpoint::sltApplyStatusText()
{
    QString text;
    {
        std::lock_guard<std::mutex> lock(d->statusTextMutex);
        text = d->statusText;
        d->statusTextQueued = false;
    }
    setErrorString(text);
}

void QUsbEndpoint::cancelTransfer()
{
    d->stopTransfer();
}

qint64 QUsbEndpoint::readData(char* data, qint64 maxSize)
{
    USBPORT_TRACE(m_device->logLevel());
    if (openMode() != QIODevice::ReadOnly)
        return -1;
    if (maxSize <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(d->dataMutex);
    if (d->buffer.isEmpty())
        return 0;
    if (!isOpen())
        return -1;
    const int count = static_cast<int>(qMin<qint64>(d->buffer.size(), maxSize));
    memcpy(data, d->buffer.constData(), static_cast<size_t>(count));
    d->buffer.remove(0, count);
    return count;
}

qint64 QUsbEndpoint::writeData(const char* data, qint64 maxSize)
{
    USBPORT_TRACE(m_device->logLevel());
    if (openMode() != QIODevice::WriteOnly)
        return -1;
    if (!d->isValid())
        return -1;
    return d->writeUsb(data, maxSize) == 0 ? maxSize : -1;
}

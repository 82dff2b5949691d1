/*
 * Carries calls from any thread to the one QSerialPort on the worker thread, and received bytes
 * back to readers. Public methods that touch the port hand a lambda to onWorker, which blocks
 * until it has run, so results come back in captured locals; a local keeps its failure value if
 * the worker is not running. Bytes take another path: onReadyRead appends them to m_readBuffer,
 * and readers take them under m_bufferMutex without visiting the worker. m_isOpen mirrors the
 * port's state for quick checks elsewhere. Errors meet in onErrorOccurred, which decides between a
 * warning, an error signal and device loss.
 */
#include "machine/transport/SerialPort.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"

#include <QSerialPortInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// ReadError is left out on purpose of this list: onErrorOccurred counts those and treats only a
// run of them as loss.
bool isDeviceLoss(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::DeviceNotFoundError || error == QSerialPort::PermissionError ||
           error == QSerialPort::ResourceError || error == QSerialPort::UnsupportedOperationError;
}

} // namespace

// The port and the relay are children of this object, so moving it to the worker thread takes both
// along.
SerialPort::SerialPort() : m_serialPort(new QSerialPort(this)), m_relay(new ThreadCallRelay(this))
{
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    connect(m_serialPort, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &SerialPort::onErrorOccurred);
}

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::onWorker(const std::function<void()>& fn) const
{
    return m_relay->call(fn);
}

void SerialPort::setLastError(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_lastError = text.toStdString();
}

bool SerialPort::open(const std::string& name, int baudRate)
{
    if (isOpen())
        close();
    bool opened = false;
    onWorker([&] { opened = doOpen(name, baudRate); });
    if (opened)
        emit portOpened();
    return opened;
}

// The signal goes out only if this call really closed an open port, so a second close stays
// silent.
void SerialPort::close()
{
    bool closed = false;
    onWorker([&] { closed = doClose(); });
    if (closed)
        emit portClosed();
}

void SerialPort::quitThread()
{
    m_relay->quitThread();
}

bool SerialPort::isOpen() const
{
    return m_isOpen;
}

bool SerialPort::doOpen(const std::string& name, int baudRate)
{
    if (m_serialPort->isOpen())
        doClose();
    // Arms the loss report again: each open may send one deviceRemoved, and read errors of an
    // earlier session do not count towards it.
    m_removalReported = false;
    m_readErrorRun = 0;

    m_serialPort->setPortName(QString::fromStdString(name));
    m_serialPort->setBaudRate(baudRate, QSerialPort::AllDirections);
    m_serialPort->setDataBits(QSerialPort::Data8);
    m_serialPort->setParity(QSerialPort::NoParity);
    m_serialPort->setStopBits(QSerialPort::OneStop);
    m_serialPort->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_serialPort->open(QIODevice::ReadWrite)) {
        const QString text = m_serialPort->errorString();
        setLastError(text);
        Logger::error("Failed to open serial port: " + name + " - " + text.toStdString());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        m_readBuffer.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_portName = name;
        m_lastError.clear();
    }
    // Set last, so that a thread that sees the port open finds an empty buffer and the new port
    // name.
    m_isOpen = true;
    Logger::info("Serial port opened: " + name + " at " + std::to_string(baudRate) + " baud");
    return true;
}

bool SerialPort::doClose()
{
    if (!m_serialPort->isOpen()) {
        m_isOpen = false;
        return false;
    }
    m_serialPort->close();
    m_isOpen = false;
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        m_readBuffer.clear();
    }
    // Readers asleep in readData wake, see m_isOpen false and return without waiting for their
    // deadline. The buffer was emptied first, so they come back with nothing.
    m_dataReady.notify_all();
    Logger::info("Serial port closed");
    return true;
}

SerialPort::Bytes SerialPort::read(size_t count, double timeout)
{
    if (!isOpen())
        return {};
    const QByteArray data = readData(count, timeout);
    return Bytes(data.constData(), data.constData() + data.size());
}

// The destination must have room for count bytes; fewer may be filled, and the result tells how
// many.
size_t SerialPort::read(uint8_t* destination, size_t count, double timeout)
{
    if (!isOpen() || !destination)
        return 0;
    const QByteArray data = readData(count, timeout);
    std::copy(data.constData(), data.constData() + data.size(), destination);
    return size_t(data.size());
}

// Waits until count bytes are there, the deadline passes or the port closes, then takes what the
// buffer holds, up to count. For a count of 128, a buffer of 200 gives 128 and keeps 72, while 100
// bytes at the deadline are handed over as a short read. A time-out of 0 takes what has arrived
// without sleeping.
QByteArray SerialPort::readData(size_t count, double timeout)
{
    if (count == 0)
        return {};
    using namespace std::chrono;
    const auto deadline =
        steady_clock::now() + milliseconds(static_cast<long long>(timeout * 1000));
    std::unique_lock<std::mutex> lock(m_bufferMutex);
    bool waited = false;
    while (size_t(m_readBuffer.size()) < count && m_isOpen) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            break;
        // Counts a call once, however many slices it sleeps through.
        if (!std::exchange(waited, true))
            ++m_readWaits;
        // Short slices, so that a close is noticed quickly even if a wake-up is missed.
        m_dataReady.wait_for(lock, milliseconds(std::min<long long>(left, 50)));
    }
    const int taken = std::min(m_readBuffer.size(), int(count));
    QByteArray data = m_readBuffer.left(taken);
    m_readBuffer.remove(0, taken);
    return data;
}

// Returns how many bytes QSerialPort accepted, which may still be queued for the line; outWaiting
// tells how many. A write error and a worker that does not run both end as 0.
long SerialPort::write(const uint8_t* data, size_t length)
{
    if (length == 0 || !data || !isOpen())
        return 0;
    long written = -1;
    onWorker(
        [&] { written = doWrite(QByteArray(reinterpret_cast<const char*>(data), int(length))); });
    return written < 0 ? 0 : written;
}

long SerialPort::doWrite(const QByteArray& bytes)
{
    if (!m_serialPort->isOpen())
        return -1;
    const qint64 written = m_serialPort->write(bytes);
    if (written == -1) {
        Logger::error("Serial port write error: " + m_serialPort->errorString().toStdString());
        return -1;
    }
    return long(written);
}

int SerialPort::inWaiting() const
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    return m_readBuffer.size();
}

int SerialPort::outWaiting() const
{
    if (!isOpen())
        return 0;
    int waiting = 0;
    onWorker([&] { waiting = int(m_serialPort->bytesToWrite()); });
    return waiting;
}

// Must run on the worker. Qt emits errorOccurred from inside the failing setter, so the flag has
// to surround the call for onErrorOccurred to ignore it; otherwise a refused DTR change could pass
// for device loss and close the port.
bool SerialPort::ownLineCall(const char* what, const std::function<bool()>& call)
{
    m_inOwnLineCall = true;
    const bool ok = call();
    m_inOwnLineCall = false;
    if (!ok) {
        Logger::warn(std::string("Serial ") + what +
                     " not applied: " + m_serialPort->errorString().toStdString());
        m_serialPort->clearError();
    }
    return ok;
}

bool SerialPort::performDTRReset()
{
    if (!isOpen())
        return false;
    bool done = false;
    onWorker([&] { done = doPerformDTRReset(); });
    return done;
}

// Holds the worker, and with it the waiting caller, for two pauses of 500 ms, about a second. The
// input is cleared while DTR is low, so that bytes from before the reset are not taken for the
// machine's answer to it. Refused line calls do not change the result.
bool SerialPort::doPerformDTRReset()
{
    if (!m_serialPort->isOpen())
        return false;
    // Best effort: a line without modem control (a pseudo terminal) still
    // gets its input cleared and the same pauses.
    ownLineCall("DTR low", [this] { return m_serialPort->setDataTerminalReady(false); });
    QThread::msleep(kDtrPulseMs);
    doClearInput();
    ownLineCall("DTR high", [this] { return m_serialPort->setDataTerminalReady(true); });
    QThread::msleep(kDtrPulseMs);
    return true;
}

void SerialPort::clearInput()
{
    if (!isOpen())
        return;
    onWorker([this] { doClearInput(); });
}

void SerialPort::doClearInput()
{
    // Qt's side is cleared as well as our buffer, or a later readyRead would bring the old bytes
    // back.
    m_serialPort->clear(QSerialPort::Input);
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    m_readBuffer.clear();
}

std::vector<std::string> SerialPort::availablePorts() const
{
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.portName().toStdString());
    return names;
}

std::string SerialPort::errorString() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_lastError;
}

std::string SerialPort::portName() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_portName;
}

// Holds for the present session only, like the line settings below: doOpen sets the rate it is
// given, 8 data bits, no parity, one stop bit and no flow control afresh.
bool SerialPort::setBaudRate(int baudRate)
{
    if (!isOpen())
        return false;
    bool ok = false;
    onWorker([&] {
        ok = ownLineCall("baud rate", [&] {
            return m_serialPort->setBaudRate(baudRate, QSerialPort::AllDirections);
        });
    });
    return ok;
}

bool SerialPort::setDataBits(int bits)
{
    // Qt's DataBits values equal the bit counts, so a checked number can be cast directly.
    if (!isOpen() || bits < 5 || bits > 8)
        return false;
    bool ok = false;
    onWorker([&] {
        ok = ownLineCall("data bits", [&] {
            return m_serialPort->setDataBits(static_cast<QSerialPort::DataBits>(bits));
        });
    });
    return ok;
}

bool SerialPort::setParity(int parity)
{
    // The argument is an index into this table, not Qt's own value: Qt's Parity has no 1, so 1 for
    // even parity could not simply be cast.
    static const QSerialPort::Parity kParity[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                  QSerialPort::OddParity, QSerialPort::SpaceParity,
                                                  QSerialPort::MarkParity};
    if (!isOpen() || parity < 0 || parity > 4)
        return false;
    bool ok = false;
    onWorker([&] {
        ok = ownLineCall("parity", [&] { return m_serialPort->setParity(kParity[parity]); });
    });
    return ok;
}

bool SerialPort::setStopBits(int stopBits)
{
    static const QSerialPort::StopBits kStop[] = {QSerialPort::OneStop, QSerialPort::TwoStop,
                                                  QSerialPort::OneAndHalfStop};
    // Counts from 1, and 3 means one and a half stop bits, not three.
    if (!isOpen() || stopBits < 1 || stopBits > 3)
        return false;
    bool ok = false;
    onWorker([&] {
        ok = ownLineCall("stop bits",
                         [&] { return m_serialPort->setStopBits(kStop[stopBits - 1]); });
    });
    return ok;
}

bool SerialPort::setFlowControl(int flowControl)
{
    // Qt's own numbering: 0 none, 1 hardware, 2 software.
    if (!isOpen() || flowControl < 0 || flowControl > 2)
        return false;
    bool ok = false;
    onWorker([&] {
        ok = ownLineCall("flow control", [&] {
            return m_serialPort->setFlowControl(static_cast<QSerialPort::FlowControl>(flowControl));
        });
    });
    return ok;
}

bool SerialPort::setDTR(bool on)
{
    if (!isOpen())
        return false;
    bool ok = false;
    onWorker(
        [&] { ok = ownLineCall("DTR", [&] { return m_serialPort->setDataTerminalReady(on); }); });
    return ok;
}

bool SerialPort::setRTS(bool on)
{
    if (!isOpen())
        return false;
    bool ok = false;
    onWorker([&] { ok = ownLineCall("RTS", [&] { return m_serialPort->setRequestToSend(on); }); });
    return ok;
}

bool SerialPort::setBreak(bool on)
{
    if (!isOpen())
        return false;
    bool ok = false;
    onWorker([&] { ok = ownLineCall("break", [&] { return m_serialPort->setBreakEnabled(on); }); });
    return ok;
}

void SerialPort::onReadyRead()
{
    const QByteArray data = m_serialPort->readAll();
    if (data.isEmpty())
        return;
    // Any byte read proves the line alive, so the count of read errors starts over.
    m_readErrorRun = 0;
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        // A copy, not a share of the arrived block: readers on other threads
        // detach and free the buffer under the lock, while the local here would
        // let go of a shared block outside it.
        m_readBuffer.append(data.constData(), data.size());
    }
    m_dataReady.notify_all();
}

void SerialPort::onErrorOccurred(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    // Our own line-setting call failed: ownLineCall warns and clears it.
    if (m_inOwnLineCall)
        return;
    bool loss = isDeviceLoss(error);
    // The first two read errors in a row go out as errorOccurred and the third becomes a loss. If
    // bytes arrive after the second, the next error counts as the first again.
    if (error == QSerialPort::ReadError && m_isOpen && ++m_readErrorRun >= kReadErrorsForLoss)
        loss = true;
    // The exchange lets the first loss through and drops the later ones until doOpen resets the
    // flag.
    if (loss && m_removalReported.exchange(true))
        return;

    // Read before doClose, because closing a QIODevice clears its error string.
    const QString text = m_serialPort->errorString();
    setLastError(text);
    Logger::error("Serial port error: " + text.toStdString());
    // A failed open also arrives here: it is recorded and logged, but the caller learns of it from
    // the result of open, not from a signal.
    if (!m_isOpen)
        return;
    if (loss) {
        // Already on the worker, so the port is closed directly. As close() is not involved, a
        // loss is announced by deviceRemoved alone, without portClosed.
        doClose();
        Logger::info("Serial device removed: " + portName());
        emit deviceRemoved(text);
    } else {
        emit errorOccurred(text);
    }
}

/*
 * Fits a SerialPort, living on a thread this class owns, to the stream interface and to the XMODEM
 * engine. Ordinary traffic goes through send, recv and waitingForRecv, which stand back while
 * m_paused is set. The engine's bytes go through getc and putc, which ignore the pause, so a
 * transfer has the line to itself between pauseOtherOperations and resumeOtherOperations. The
 * port's signals are passed on as the stream's own.
 */
#include "machine/transport/SerialPortStream.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"
#include "machine/transport/SerialPort.h"
#include "machine/transport/XMODEM.h"
#include "machine/transport/XmodemFileTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

// The port is created without a parent, since Qt does not move an object that has one to another
// thread; the destructor therefore has to delete it.
SerialPortStream::SerialPortStream(QObject* parent)
    : BaseStream(parent), m_thread(new QThread(this)), m_serialPort(new SerialPort)
{
    m_thread->setObjectName("SerialPortIO");
    m_serialPort->moveToThread(m_thread);
    ThreadCallRelay::startThread(m_thread);

    connect(m_serialPort, &SerialPort::portOpened, this, &SerialPortStream::onPortOpened);
    connect(m_serialPort, &SerialPort::portClosed, this, &SerialPortStream::onPortClosed);
    connect(m_serialPort, &SerialPort::errorOccurred, this, &SerialPortStream::onSerialError);
    connect(m_serialPort, &SerialPort::deviceRemoved, this,
            &SerialPortStream::onSerialDeviceRemoved);
    connect(m_serialPort, &SerialPort::dataReceived, this, &BaseStream::dataReceived);
    initializeModem();
}

// The order matters: close while the worker can still run calls, then end its event loop, and
// delete the port only once the thread has stopped. It closes the port directly, without the pause
// that close() makes.
SerialPortStream::~SerialPortStream()
{
    m_serialPort->close();
    m_serialPort->quitThread();
    if (m_thread->wait(kThreadQuitWaitMs)) {
        delete m_serialPort;
        return;
    }
    // Never terminate: the worker may hold a mutex. Thread and worker go
    // when the thread ends.
    Logger::warn("Serial I/O thread quit timeout, leaving it to finish on its own");
    // Without this the thread, as a child, would be deleted along with the stream, and destroying
    // a running QThread aborts the program.
    m_thread->setParent(nullptr);
    connect(m_thread, &QThread::finished, m_serialPort, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
}

void SerialPortStream::initializeModem()
{
    // The engine is tied to getc and putc rather than recv and send, which would refuse it during
    // the pause made for its own transfer.
    m_xmodem = std::make_unique<XMODEM>(
        [this](size_t count, double timeout) { return getc(count, timeout); },
        [this](XMODEM::Bytes& bytes) { putc(bytes, 1.0); }, std::string("USBMode"), uint8_t(26));
}

void SerialPortStream::onPortOpened()
{
    Logger::info("Serial port opened");
    emit portOpened();
}

void SerialPortStream::onPortClosed()
{
    Logger::info("Serial port closed");
    emit portClosed();
}

void SerialPortStream::onSerialError(QString error)
{
    emit errorOccurred(error);
}

void SerialPortStream::onSerialDeviceRemoved(QString reason)
{
    Logger::error("Serial device removed: " + reason.toStdString());
    emit deviceRemoved(reason);
}

// Takes about a second longer than opening the port, because of the DTR reset. The reset's outcome
// is not part of the result: a port that opened counts as open.
bool SerialPortStream::open(const std::string& address)
{
    if (isOpen())
        close();
    const bool opened = m_serialPort->open(address, kBaudRate);
    if (opened && m_serialPort->isOpen())
        m_serialPort->performDTRReset();
    return opened;
}

void SerialPortStream::close()
{
    if (!isOpen())
        return;
    QThread::msleep(kClosePauseMs);
    if (m_xmodem)
        m_xmodem->clear_mode_set();
    m_serialPort->close();
}

bool SerialPortStream::isOpen() const
{
    return m_serialPort && m_serialPort->isOpen();
}

bool SerialPortStream::send(const Bytes& bytes)
{
    if (m_paused)
        return false;
    if (!isOpen()) {
        Logger::error("Serial Port is not open");
        return false;
    }
    // True only if the port accepted the whole block; an empty block is 0 of 0 and succeeds.
    return m_serialPort->write(bytes.data(), bytes.size()) == long(bytes.size());
}

BaseStream::Bytes SerialPortStream::recv()
{
    if (m_paused || !isOpen())
        return {};
    // Asks for just what has already arrived, so it normally returns without waiting. If a close
    // or a clear empties the buffer in between, the read comes back short and the resize cuts off
    // the unused tail.
    Bytes bytes(size_t(std::max(0, m_serialPort->inWaiting())));
    bytes.resize(m_serialPort->read(bytes.data(), bytes.size(), 0.1));
    return bytes;
}

bool SerialPortStream::waitingForSend() const
{
    // True means ready for more: nothing is left queued in the port.
    return isOpen() && m_serialPort->outWaiting() == 0;
}

bool SerialPortStream::waitingForRecv() const
{
    if (m_paused || !isOpen())
        return false;
    return m_serialPort->inWaiting() > 0;
}

BaseStream::Bytes SerialPortStream::getc(size_t count, double timeout)
{
    if (!isOpen())
        return {};
    return m_serialPort->read(count, timeout);
}

// The time-out plays no part, and on a closed port the bytes are dropped.
void SerialPortStream::putc(const Bytes& bytes, double)
{
    if (isOpen())
        m_serialPort->write(bytes.data(), bytes.size());
}

BaseStream::Bytes SerialPortStream::threadSafeGetc(size_t count, double timeout)
{
    return getc(count, timeout);
}

void SerialPortStream::threadSafePutc(const Bytes& bytes)
{
    putc(bytes, 1.0);
}

bool SerialPortStream::upload(const std::string& filePath, const std::string& md5,
                              Progress progress)
{
    if (!isOpen()) {
        Logger::error("Cannot upload: port is not open");
        return false;
    }
    // The pause is not set here. The caller must make it first, or a recv on the input thread
    // would take the machine's replies from the same buffer the engine reads.
    return uploadFileWithXmodem(*m_xmodem, filePath, md5, std::move(progress));
}

bool SerialPortStream::download(const std::string& filePath, const std::string& md5,
                                Progress progress)
{
    if (!isOpen()) {
        Logger::error("Cannot download: port is not open");
        return false;
    }
    return downloadFileWithXmodem(*m_xmodem, filePath, md5, std::move(progress));
}

void SerialPortStream::cancelProcess()
{
    // Only raises the flag and returns; it does not wait for the transfer to end.
    if (m_xmodem)
        m_xmodem->m_abort.store(true);
}

ConnectionType SerialPortStream::getConnectionType() const
{
    return ConnectionType::SerialPort;
}

// Not a plain getter: outWaiting is fetched on the worker, so this waits for whatever runs there,
// such as a DTR reset.
std::string SerialPortStream::getConnectionInfo() const
{
    if (!isOpen())
        return "Serial Stream - Not connected";
    const std::string name = m_serialPort ? m_serialPort->portName() : std::string("Unknown");
    return "Serial Stream - Port: " + name + ", Baud: " + std::to_string(kBaudRate) +
           ", Open: " + (isOpen() ? "Yes" : "No") +
           ", Bytes available: " + std::to_string(m_serialPort->inWaiting()) +
           ", Bytes to write: " + std::to_string(m_serialPort->outWaiting());
}

void SerialPortStream::pauseOtherOperations()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A flag, not a count: one resume ends any number of pauses. A send or recv already past its
    // check is not waited for.
    m_paused = true;
    Logger::debug("SerialPort other operations paused");
}

void SerialPortStream::resumeOtherOperations()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = false;
    Logger::debug("SerialPort other operations resumed");
}

bool SerialPortStream::performDTRReset()
{
    return isOpen() && m_serialPort->performDTRReset();
}

std::string SerialPortStream::getPortName() const
{
    return m_serialPort ? m_serialPort->portName() : std::string("Unknown");
}

uint64_t SerialPortStream::readWaits() const
{
    return m_serialPort->readWaits();
}

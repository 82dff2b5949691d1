/*
 * Gives the BaseStream interface over a serial port whose SerialPort object lives on its own
 * thread. Plain traffic goes through send and recv, which a pause switches off. File transfers run
 * through an XMODEM object that reads and writes by way of getc and putc, which ignore the pause,
 * so a transfer can go on while ordinary traffic is held back. Signals of the port are passed on
 * as signals of this stream.
 */
#include "SerialPortStream.h"

#include "Logger.h"
#include "SaveFileBuffer.h"
#include "SerialPort.h"
#include "XMODEM.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>

#include <fstream>

// The SerialPort is made without a parent because Qt refuses to move an object that has one to
// another thread. The destructor therefore has to dispose of it by hand.
SerialPortStream::SerialPortStream(QObject* parent)
    : BaseStream(parent)
    , m_thread(new QThread(this))
    , m_serialPort(new SerialPort)
{
    m_thread->setObjectName("SerialPortIO");
    m_serialPort->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);

    // Automatic connections: a signal emitted on the I/O thread is queued to the thread this
    // stream lives on, so the handlers do not run on the I/O thread.
    connect(m_serialPort, &SerialPort::portOpened, this, &SerialPortStream::onPortOpened);
    connect(m_serialPort, &SerialPort::portClosed, this, &SerialPortStream::onPortClosed);
    connect(m_serialPort, &SerialPort::errorOccurred, this, &SerialPortStream::onSerialError);
    connect(m_serialPort, &SerialPort::deviceRemoved, this, &SerialPortStream::onSerialDeviceRemoved);
    connect(m_serialPort, &SerialPort::dataReceived, this, &BaseStream::dataReceived);
    initializeModem();
}

SerialPortStream::~SerialPortStream()
{
    m_serialPort->close();
    m_thread->quit();
    // Once the wait succeeds nothing runs on the worker thread any more, so the port can be
    // deleted directly from here.
    if (m_thread->wait(kThreadQuitWaitMs)) {
        delete m_serialPort;
        return;
    }
    // Never terminate: the worker may hold a mutex. Thread and worker go
    // when the thread ends.
    Logger::warn("Serial I/O thread quit timeout, leaving it to finish on its own");
    // Without this the QObject destructor would delete the thread as a child, and Qt aborts the
    // program when a running QThread is destroyed.
    m_thread->setParent(nullptr);
    connect(m_thread, &QThread::finished, m_serialPort, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
}

void SerialPortStream::initializeModem()
{
    // Both callbacks capture this, so the XMODEM object must not be used after the stream is gone.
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

// An open port is closed first, which includes the pause in close(). The outcome of the DTR reset
// does not affect the result: true means that the port was opened.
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
    // Blocks the calling thread, and only when the port was open; closing a closed port returns at
    // once.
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
    // A partial write counts as failure: 10 bytes asked and 6 written gives false, although those
    // 6 were handed over.
    return m_serialPort->write(bytes.data(), bytes.size()) == long(bytes.size());
}

BaseStream::Bytes SerialPortStream::recv()
{
    if (m_paused || !isOpen())
        return {};
    // Sized by what is waiting now. The clamp keeps a negative count from turning into a huge
    // size_t; the resize then cuts the buffer to what was read.
    Bytes bytes(size_t(std::max(0, m_serialPort->inWaiting())));
    bytes.resize(m_serialPort->read(bytes.data(), bytes.size(), 0.1));
    return bytes;
}

// Unlike waitingForRecv, this does not look at the pause: it tells whether the output queue of an
// open port is empty.
bool SerialPortStream::waitingForSend() const
{
    return isOpen() && m_serialPort->outWaiting() == 0;
}

bool SerialPortStream::waitingForRecv() const
{
    if (m_paused || !isOpen())
        return false;
    return m_serialPort->inWaiting() > 0;
}

// A closed port gives an empty result instead of an error, so the XMODEM side sees it as no data.
BaseStream::Bytes SerialPortStream::getc(size_t count, double timeout)
{
    if (!isOpen())
        return {};
    return m_serialPort->read(count, timeout);
}

// The timeout is there to fit the interface and is ignored. The write's result is dropped, so a
// caller does not learn of a short write.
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

bool SerialPortStream::upload(const std::string& filePath, const std::string& md5, Progress progress)
{
    if (!isOpen()) {
        Logger::error("Cannot upload: port is not open");
        return false;
    }
    std::ifstream file(filePath, std::ios::binary);
    if (!file.is_open()) {
        Logger::error("Cannot open file for upload: " + filePath);
        return false;
    }
    Logger::info("Starting upload: " + filePath + " MD5: " + md5);
    // Blocks until the transfer ends. Of the results, 6 alone is success; 7, 8 and 10 are logged
    // as failures, and any other value returns false without a log line here.
    const int result = m_xmodem->send(file, md5, 50, 5.0, false, std::move(progress));
    file.close();
    if (result == 6) {
        Logger::info("Upload completed successfully: " + filePath);
        return true;
    }
    if (result == 7 || result == 8 || result == 10)
        Logger::error("Upload failed: " + filePath);
    return false;
}

bool SerialPortStream::download(const std::string& filePath, const std::string& md5, Progress progress)
{
    if (!isOpen()) {
        Logger::error("Cannot download: port is not open");
        return false;
    }
    // The blocks go to a file beside the target; the target is replaced only
    // when every block arrived.
    QSaveFile target(QString::fromStdString(filePath));
    if (!target.open(QIODevice::WriteOnly)) {
        Logger::error("Cannot create file for download: " + filePath);
        return false;
    }
    Logger::info("Starting download: " + filePath + " Expected MD5: " + md5);
    SaveFileBuffer buffer(target);
    std::ostream output(&buffer);
    const int result = m_xmodem->recv(output, md5, 1, 50, 5.0, 0.1, false, std::move(progress));
    if (result == 0) {
        // The commit puts the finished file in place of the target. It can still fail after a
        // complete transfer, so success is reported only after it.
        if (!target.commit()) {
            Logger::error("Download failed: " + filePath + " - " + target.errorString().toStdString());
            return false;
        }
        Logger::info("Download completed successfully: " + filePath);
        return true;
    }
    // Every result but 0 drops the temporary file, so an existing target keeps its content. Result
    // 1 still returns true, since the file is already there.
    target.cancelWriting();
    if (result == 1) {
        Logger::info("This File has been downloaded before!");
        return true;
    }
    if (result == 3 || result == 4 || result == 5 || result == 13)
        Logger::error("Download failed: " + filePath);
    return false;
}

// Sets the flag and returns without waiting, so the transfer may still be running when the caller
// goes on.
void SerialPortStream::cancelProcess()
{
    if (m_xmodem)
        m_xmodem->m_abort.store(true);
}

ConnectionType SerialPortStream::getConnectionType() const
{
    return ConnectionType::SerialPort;
}

std::string SerialPortStream::getConnectionInfo() const
{
    if (!isOpen())
        return "Serial Stream - Not connected";
    const std::string name = m_serialPort ? m_serialPort->portName() : std::string("Unknown");
    return "Serial Stream - Port: " + name + ", Baud: " + std::to_string(kBaudRate)
           + ", Open: " + (isOpen() ? "Yes" : "No") + ", Bytes available: "
           + std::to_string(m_serialPort->inWaiting()) + ", Bytes to write: "
           + std::to_string(m_serialPort->outWaiting());
}

// From here until resumeOtherOperations, send returns false, recv returns nothing and
// waitingForRecv reports false. Pauses are not counted: one resume ends any number of them.
void SerialPortStream::pauseOtherOperations()
{
    QMutexLocker lock(&m_mutex);
    m_paused = true;
    Logger::debug("SerialPort other operations paused");
}

void SerialPortStream::resumeOtherOperations()
{
    QMutexLocker lock(&m_mutex);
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

// The serial port worker on a pseudo-terminal pair.
#include "LinkTestSupport.h"
#include "PtyPair.h"
#include "SerialPort.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <memory>

using namespace fakemachine;
using namespace link_test;

namespace {

class SerialPortWorker : public testing::Test
{
protected:
    SerialPortWorker()
    {
        machine_test::ensureCoreApplication();
        worker = new SerialPort;
        thread.setObjectName("SerialPortIO");
        worker->moveToThread(&thread);
        thread.start();
    }
    ~SerialPortWorker() override
    {
        worker->close();
        thread.quit();
        thread.wait(3000);
        delete worker;
    }

    bool openPty() { return pty.ok() && worker->open(pty.slavePath(), 115200); }

    // Waits (bounded) until the worker's buffer holds `count` bytes.
    bool buffered(int count)
    {
        for (int i = 0; i < 200 && worker->inWaiting() < count; ++i)
            QThread::msleep(5);
        return worker->inWaiting() >= count;
    }

    void raise(QSerialPort::SerialPortError error)
    {
        QMetaObject::invokeMethod(worker, "onErrorOccurred", Qt::BlockingQueuedConnection,
                                  Q_ARG(QSerialPort::SerialPortError, error));
    }

    PtyPair pty;
    QThread thread;
    SerialPort* worker = nullptr;
};

} // namespace

TEST_F(SerialPortWorker, ReadTakesWhatArrivedByTheDeadline)
{
    ASSERT_TRUE(openPty());
    EXPECT_TRUE(worker->read(0, 1.0).empty());

    ASSERT_TRUE(pty.writeMaster({1, 2, 3}));
    ASSERT_TRUE(buffered(3));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(worker->read(5, 0.2), (Bytes{1, 2, 3}));
    EXPECT_GE(secondsSince(start), 0.18);

    ASSERT_TRUE(pty.writeMaster({1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(buffered(7));
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(worker->read(5, 0.2), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_LT(secondsSince(start), 0.15);
    EXPECT_EQ(worker->inWaiting(), 2);
}

TEST_F(SerialPortWorker, WritesReachTheFarEnd)
{
    ASSERT_TRUE(openPty());
    const Bytes frame = encodeFrame(0xA2, std::string("G0 X1"));
    EXPECT_EQ(worker->write(frame.data(), frame.size()), long(frame.size()));
    EXPECT_EQ(pty.readMaster(frame.size(), 2000), frame);
    EXPECT_EQ(worker->write(frame.data(), 0), 0);
}

TEST_F(SerialPortWorker, ReaderReturnsSoonAfterClose)
{
    ASSERT_TRUE(openPty());
    auto reader = std::async(std::launch::async, [this] {
        const auto start = std::chrono::steady_clock::now();
        const Bytes bytes = worker->read(4, 5.0);
        return std::make_pair(bytes, secondsSince(start));
    });
    QThread::msleep(100);
    const auto closedAt = std::chrono::steady_clock::now();
    worker->close();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    const auto [bytes, elapsed] = reader.get();
    EXPECT_TRUE(bytes.empty());
    EXPECT_LT(secondsSince(closedAt), 0.5);
    EXPECT_LT(elapsed, 1.0);
    EXPECT_TRUE(worker->read(1, 0.5).empty()); // closed: at once
}

TEST_F(SerialPortWorker, DeviceLossIsReportedOncePerOpen)
{
    ASSERT_TRUE(openPty());
    QSignalSpy removed(worker, &SerialPort::deviceRemoved);
    LogCapture log;
    raise(QSerialPort::ResourceError);
    raise(QSerialPort::ResourceError);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(worker->isOpen());
    EXPECT_EQ(log.count("Serial port error:"), 1u);

    ASSERT_TRUE(openPty());
    raise(QSerialPort::ResourceError);
    EXPECT_EQ(removed.count(), 2);
}

TEST_F(SerialPortWorker, OtherErrorsKeepThePortOpen)
{
    ASSERT_TRUE(openPty());
    QSignalSpy errors(worker, &SerialPort::errorOccurred);
    QSignalSpy removed(worker, &SerialPort::deviceRemoved);
    raise(QSerialPort::WriteError);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(worker->isOpen());
}

TEST_F(SerialPortWorker, SettersRefuseOutOfRangeAndClosed)
{
    EXPECT_FALSE(worker->setBaudRate(9600)); // closed
    EXPECT_FALSE(worker->setDTR(true));
    ASSERT_TRUE(openPty());
    EXPECT_FALSE(worker->setParity(5));
    EXPECT_FALSE(worker->setParity(-1));
    EXPECT_FALSE(worker->setDataBits(4));
    EXPECT_FALSE(worker->setDataBits(9));
    EXPECT_FALSE(worker->setStopBits(0));
    EXPECT_FALSE(worker->setFlowControl(3));
    EXPECT_TRUE(worker->setBaudRate(9600));

    // A pseudo terminal refuses line settings; that is our call failing, not the device.
    QSignalSpy removed(worker, &SerialPort::deviceRemoved);
    worker->setDataBits(7);
    worker->setParity(1);
    EXPECT_TRUE(worker->isOpen());
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(SerialPortWorker, ModemLinesOnAPtyAreBestEffort)
{
    ASSERT_TRUE(openPty());
    QSignalSpy removed(worker, &SerialPort::deviceRemoved);
    QSignalSpy errors(worker, &SerialPort::errorOccurred);
    LogCapture log;
    EXPECT_FALSE(worker->setDTR(false));
    EXPECT_FALSE(worker->setRTS(true));
    EXPECT_TRUE(worker->isOpen());
    EXPECT_GE(log.count("[WARN]"), 2u);

    // The reset still clears the input and keeps its pauses.
    ASSERT_TRUE(pty.writeMaster({9, 9, 9}));
    ASSERT_TRUE(buffered(3));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(worker->performDTRReset());
    EXPECT_GE(secondsSince(start), 0.95);
    EXPECT_TRUE(worker->isOpen());
    EXPECT_EQ(worker->inWaiting(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(SerialPortWorker, OpeningAMissingPortFailsQuietly)
{
    QSignalSpy opened(worker, &SerialPort::portOpened);
    QSignalSpy removed(worker, &SerialPort::deviceRemoved);
    LogCapture log;
    EXPECT_FALSE(worker->open("/dev/brenwick-no-such-port", 115200));
    EXPECT_FALSE(worker->isOpen());
    EXPECT_FALSE(worker->errorString().empty());
    EXPECT_TRUE(log.contains("Failed to open serial port: /dev/brenwick-no-such-port"));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_FALSE(worker->performDTRReset());
}

TEST_F(SerialPortWorker, HangUpIsOneDeviceLoss)
{
    ASSERT_TRUE(openPty());
    QSignalSpy removed(worker, &SerialPort::deviceRemoved);
    LogCapture log;
    pty.closeMaster();
    removed.wait(3000);
    QThread::msleep(200); // any flood would show here
    QCoreApplication::processEvents();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(worker->isOpen());
    EXPECT_LE(log.count("Serial port error:"), size_t(SerialPort::kReadErrorsForLoss));
}

// The serial port worker on a pseudo-terminal pair.
#include "machine/protocol/ThreadCallRelay.h"
#include "machine/transport/SerialPort.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/PtyPair.h"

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
        relay.moveToThread(&thread);
        ThreadCallRelay::startThread(&thread);
    }
    ~SerialPortWorker() override
    {
        worker->close();
        relay.quitThread();
        thread.wait();
        delete worker;
    }

    bool openPty() { return pty.ok() && worker->open(pty.slavePath(), 115200); }

    // Waits until the worker's buffer holds `count` bytes.
    testing::AssertionResult buffered(int count)
    {
        return testwait::pollUntil(std::to_string(count) + " bytes in the worker's buffer",
                                   [&] { return worker->inWaiting() >= count; });
    }
    // Returns once everything queued to the worker's thread so far has run.
    void flushWorker()
    {
        relay.call([] {});
    }

    // Runs the worker's error handler on its thread. The relay hands back
    // what the handler did, the signals the spies recorded there included.
    void raise(QSerialPort::SerialPortError error)
    {
        relay.call([&] { worker->onErrorOccurred(error); });
    }

    PtyPair pty;
    QThread thread;
    ThreadCallRelay relay;
    SerialPort* worker = nullptr;
};

} // namespace

TEST_F(SerialPortWorker, ReadTakesTheCountOrWhatArrivedByTheDeadline)
{
    ASSERT_TRUE(openPty());
    EXPECT_TRUE(worker->read(0, 1.0).empty());

    // Enough bytes buffered: the read takes its count without waiting.
    ASSERT_TRUE(pty.writeMaster({1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(buffered(7));
    EXPECT_EQ(worker->read(5, 60.0), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(worker->readWaits(), 0u);
    EXPECT_EQ(worker->inWaiting(), 2);

    // Too few: by the deadline the read takes what there is.
    EXPECT_EQ(worker->read(5, 0.05), (Bytes{6, 7}));

    // A waiting reader is woken by bytes arriving and takes its count.
    const uint64_t waits = worker->readWaits();
    auto reader = std::async(std::launch::async, [this] { return worker->read(3, 60.0); });
    ASSERT_TRUE(
        testwait::pollUntil("the reader waits", [&] { return worker->readWaits() > waits; }));
    ASSERT_TRUE(pty.writeMaster({8, 9, 10, 11}));
    ASSERT_TRUE(testwait::pollUntil("the reader returns", [&] {
        return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(reader.get(), (Bytes{8, 9, 10}));
    ASSERT_TRUE(buffered(1));
    EXPECT_EQ(worker->read(1, 0.05), (Bytes{11}));
}

TEST_F(SerialPortWorker, WritesReachTheFarEnd)
{
    ASSERT_TRUE(openPty());
    const Bytes frame = encodeFrame(0xA2, std::string("G0 X1"));
    EXPECT_EQ(worker->write(frame.data(), frame.size()), long(frame.size()));
    EXPECT_EQ(pty.readMaster(frame.size(), 30000), frame);
    EXPECT_EQ(worker->write(frame.data(), 0), 0);
}

TEST_F(SerialPortWorker, CloseWakesAWaitingReader)
{
    ASSERT_TRUE(openPty());
    // The reader's own deadline lies beyond the wait's limit: only the close can end it.
    auto reader = std::async(std::launch::async, [this] { return worker->read(4, 60.0); });
    ASSERT_TRUE(testwait::pollUntil("the reader waits", [&] { return worker->readWaits() == 1; }));
    worker->close();
    ASSERT_TRUE(testwait::pollUntil("the reader returns", [&] {
        return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_TRUE(reader.get().empty());
    EXPECT_TRUE(worker->read(1, 60.0).empty()); // closed: at once, without waiting
    EXPECT_EQ(worker->readWaits(), 1u);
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

    // The reset still clears the input.
    ASSERT_TRUE(pty.writeMaster({9, 9, 9}));
    ASSERT_TRUE(buffered(3));
    EXPECT_TRUE(worker->performDTRReset());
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
    QueuedSignalCount removed(worker, &SerialPort::deviceRemoved);
    LogCapture log;
    pty.closeMaster();
    ASSERT_TRUE(testwait::pumpUntil("the device loss", [&] { return removed.count() > 0; }));
    // The loss closed the port before it was reported, so no error can follow
    // once the worker's handler has returned.
    flushWorker();
    QCoreApplication::processEvents();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(worker->isOpen());
    EXPECT_LE(log.count("Serial port error:"), size_t(SerialPort::kReadErrorsForLoss));
}

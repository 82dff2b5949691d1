// QUsbEndpoint: bulk transfers through the fake bus on the device's event
// thread, their failures, and closing with transfers still in flight.
#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbEndpoint.h"
#include "tests/libusbport/UsbTestSupport.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <mutex>

using namespace usbtest;

namespace {

// Signals of one endpoint, recorded from whichever thread emits them.
class EndpointLog
{
public:
    // Lives in the fixture, so it outlasts the device and the completions
    // that closing the device still delivers.
    explicit EndpointLog(QUsbEndpoint* endpoint)
    {
        // connect() gets no context object, so these lambdas run directly on the emitting thread,
        // which for a finished transfer is the device's event thread while the test reads on its
        // own. Hence the atomic counter and the mutex around both lists.
        QObject::connect(endpoint, &QUsbEndpoint::readyRead, [this] { ++readyReads; });
        QObject::connect(endpoint, &QUsbEndpoint::error, [this](QUsbEndpoint::Status s) {
            std::lock_guard<std::mutex> lock(mutex);
            errors << s;
        });
        QObject::connect(endpoint, &QUsbEndpoint::bytesWritten, [this](qint64 n) {
            std::lock_guard<std::mutex> lock(mutex);
            written << n;
        });
    }
    // Returns a copy made under the lock, so a caller can go through it while later completions
    // append to the original.
    QList<QUsbEndpoint::Status> errorList()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return errors;
    }
    QList<qint64> writtenList()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return written;
    }
    // Counts on the copy from errorList(). It must not lock the mutex itself around that call,
    // because std::mutex is not recursive and the thread would block on its own lock.
    int errorCount(QUsbEndpoint::Status status) { return errorList().count(status); }

    std::atomic<int> readyReads{0};

private:
    std::mutex mutex;
    QList<QUsbEndpoint::Status> errors;
    QList<qint64> written;
};

// Bit 0x80 of an endpoint address marks the IN direction: 0x81 is IN endpoint 1, 0x02 is OUT
// endpoint 2. Outcomes are queued on the bus by these same addresses.
constexpr uint8_t kIn = 0x81;
constexpr uint8_t kOut = 0x02;

// Opens one fake bulk machine with an IN and an OUT endpoint for each test. TearDown then destroys
// the device and checks that no transfer, handle or context is left, so each test here is a leak
// test as well. A derived fixture changes the machine by overriding spec().
class UsbEndpoint : public testing::Test
{
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        // spec() is virtual and is called from SetUp rather than a constructor, where the override
        // of a derived fixture would not be reached.
        machine = fake.bus.plug(spec());
        device = std::make_unique<QUsbDevice>();
        device->setId(QUsb::Id(0x4002, 0x303A));
        device->setTimeout(50);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with in and out
        // still null.
        ASSERT_EQ(device->open(), 0);
        in = new QUsbEndpoint(device.get(), QUsbEndpoint::bulkEndpoint, kIn);
        out = new QUsbEndpoint(device.get(), QUsbEndpoint::bulkEndpoint, kOut);
    }
    void TearDown() override
    {
        // The device has to go before the counts are read: they measure what its destruction left
        // behind.
        device.reset();
        EXPECT_EQ(fake.bus.liveTransfers(), 0);
        EXPECT_EQ(fake.bus.openHandles(), 0);
        EXPECT_EQ(fake.bus.liveContexts(), 0);
    }
    virtual FakeDeviceSpec spec() { return FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2); }
    // The log is held by pointer in the list, so the returned reference stays good when further
    // logs are added.
    EndpointLog& watch(QUsbEndpoint* endpoint)
    {
        logs.push_back(std::make_unique<EndpointLog>(endpoint));
        return *logs.back();
    }

    // Members are destroyed in reverse order of declaration. The bus therefore outlives the
    // device, and so do the logs and atomics, which signals sent while the device closes can still
    // reach. Keep the device below them.
    ScopedFakeUsbBus fake;
    std::list<std::unique_ptr<EndpointLog>> logs;
    std::atomic<int> statusChanges{0};
    std::atomic<int> lastStatus{0};
    int machine = -1;
    std::unique_ptr<QUsbDevice> device;
    QUsbEndpoint* in = nullptr;
    QUsbEndpoint* out = nullptr;
};

TEST_F(UsbEndpoint, BulkWriteAndPolledRead)
{
    EndpointLog& inLog = watch(in);
    EndpointLog& outLog = watch(out);
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    ASSERT_TRUE(out->open(QIODevice::WriteOnly));
    in->setPolling(true);
    EXPECT_TRUE(in->polling());

    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_COMPLETED, "0123456789"});
    // The bytes are buffered before readyRead is emitted: wait for both.
    ASSERT_TRUE(waitUntil([&] { return in->bytesAvailable() == 10 && inLog.readyReads > 0; }));
    // One transfer gives one readyRead, whatever its size; the ten bytes are then read in two
    // parts, four and six.
    EXPECT_EQ(inLog.readyReads.load(), 1);
    EXPECT_EQ(in->read(4), QByteArray("0123"));
    EXPECT_EQ(in->bytesAvailable(), 6);
    EXPECT_EQ(in->readAll(), QByteArray("456789"));

    const QByteArray payload(100, 'x');
    EXPECT_EQ(out->write(payload), 100);
    ASSERT_TRUE(out->waitForBytesWritten(30000));
    // The log entry is written by the emitting thread, so it is awaited on its own instead of
    // being taken for granted once waitForBytesWritten() has returned.
    ASSERT_TRUE(waitUntil([&] { return outLog.writtenList().size() == 1; }));
    EXPECT_EQ(outLog.writtenList().first(), 100);
    EXPECT_EQ(fake.bus.written(machine, kOut), payload);
    EXPECT_TRUE(outLog.errorList().isEmpty());
}

TEST_F(UsbEndpoint, ReadTimeoutAndStallDropTheirBytesAndPollingGoesOn)
{
    EndpointLog& log = watch(in);
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    // Three reads get one outcome each. "abc" is dropped with its timeout and the stall brings no
    // bytes, so exactly 2 bytes in the buffer means that polling got past both failures to "ok".
    // The stall gives no readyRead either, which makes the expected count 2 and not 3.
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_TIMED_OUT, "abc"});
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_STALL, {}});
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_COMPLETED, "ok"});
    ASSERT_TRUE(waitUntil([&] { return in->bytesAvailable() == 2 && log.readyReads >= 2; }));
    EXPECT_EQ(log.errorList(), (QList<QUsbEndpoint::Status>{QUsbEndpoint::transferTimeout,
                                                            QUsbEndpoint::transferStall}));
    // The timed-out read had bytes: readyRead, but they are dropped.
    EXPECT_EQ(log.readyReads.load(), 2);
    EXPECT_EQ(in->readAll(), QByteArray("ok"));
}

TEST_F(UsbEndpoint, ShortWriteGoesOnAfterATimeoutAndStallKeepsTheRest)
{
    EndpointLog& log = watch(out);
    ASSERT_TRUE(out->open(QIODevice::WriteOnly));
    // The bytes run from 0 to 99, so a part that is lost, sent twice or out of order shows up in
    // the comparison. Equal bytes would hide a swap.
    QByteArray payload(100, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i);

    // The last field is the number of bytes taken before the outcome. 64 of the 100 go out, the
    // write continues at byte 64, and a second transfer carries the remaining 36.
    fake.bus.queueOutcome(machine, kOut, {LIBUSB_TRANSFER_TIMED_OUT, {}, 64});
    EXPECT_EQ(out->write(payload), 100);
    ASSERT_TRUE(out->waitForBytesWritten(30000));
    EXPECT_EQ(fake.bus.written(machine, kOut), payload); // bytes 64.. follow in order
    ASSERT_TRUE(waitUntil([&] { return log.writtenList().size() == 1; }));
    EXPECT_EQ(log.writtenList().first(), 36); // only the last transfer's bytes
    // A write that timed out after making progress is simply continued and reports no error,
    // unlike the read timeout in the test before.
    EXPECT_TRUE(log.errorList().isEmpty());

    // A stall ends the write instead: 10 bytes are reported as written and 100 - 10 = 90 stay in
    // the write buffer.
    fake.bus.queueOutcome(machine, kOut, {LIBUSB_TRANSFER_STALL, {}, 10});
    EXPECT_EQ(out->write(payload), 100);
    ASSERT_TRUE(waitUntil([&] { return log.errorCount(QUsbEndpoint::transferStall) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return log.writtenList().size() == 2; }));
    EXPECT_EQ(log.writtenList().last(), 10);
    EXPECT_EQ(out->bytesToWrite(), 90);
    EXPECT_EQ(out->status(), QUsbEndpoint::transferStall);
    // The stall was found on the event thread, so the text appears once this thread runs its
    // events. That takes pumpUntil(), not waitUntil().
    EXPECT_TRUE(pumpUntil([&] { return out->errorString() == QStringLiteral("transferStall"); }));
}

// The event thread that ends a transfer never writes QIODevice's error text,
// which the owner reads unlocked: the text waits for the owner's event loop.
// A failure found on the owner's own thread sets it at once.
TEST_F(UsbEndpoint, StatusTextIsSetOnTheEndpointsOwnThread)
{
    EndpointLog& log = watch(in);
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_STALL, {}});
    ASSERT_TRUE(waitUntil([&] { return log.errorCount(QUsbEndpoint::transferStall) == 1; }));
    EXPECT_EQ(in->status(), QUsbEndpoint::transferStall);
    EXPECT_NE(in->errorString(), QStringLiteral("transferStall")); // no event has run here yet
    EXPECT_TRUE(pumpUntil([&] { return in->errorString() == QStringLiteral("transferStall"); }));

    ASSERT_TRUE(out->open(QIODevice::WriteOnly));
    fake.bus.unplug(machine);
    EXPECT_EQ(out->write("x", 1), -1); // refused on submission, on this thread
    EXPECT_EQ(out->status(), QUsbEndpoint::transferError);
    EXPECT_EQ(out->errorString(), QStringLiteral("transferError"));
}

TEST_F(UsbEndpoint, ModesAreExclusive)
{
    // An endpoint serves one direction, so ReadWrite is refused. Unbuffered is refused too, even
    // with a single direction.
    EXPECT_FALSE(in->open(QIODevice::ReadWrite));
    EXPECT_FALSE(in->open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    in->setPolling(true); // closed: nothing happens
    EXPECT_FALSE(in->polling());
    EXPECT_FALSE(in->poll());

    ASSERT_TRUE(out->open(QIODevice::WriteOnly));
    // Polling belongs to reading: on an endpoint open for writing both calls have no effect, and
    // read() fails with -1 instead of giving 0 for no data yet.
    out->setPolling(true);
    EXPECT_FALSE(out->polling());
    EXPECT_FALSE(out->poll());
    char byte = 0;
    EXPECT_EQ(out->read(&byte, 1), -1);

    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    EXPECT_EQ(in->write("x", 1), -1);
    // A single read may be asked for by hand while automatic polling is off. No outcome is queued
    // yet, so this read can still be pending when setPolling() follows, and the chain must not add
    // a second one beside it.
    EXPECT_TRUE(in->poll());
    in->setPolling(true);
    EXPECT_FALSE(in->poll()); // automatic polling owns the reads
    in->setPolling(true);     // still a single chain of reads
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_COMPLETED, "z"});
    ASSERT_TRUE(waitUntil([&] { return in->bytesAvailable() == 1; }));
    // An upper bound, not an exact count: between the end of one read and the submission of the
    // next there may be none in flight.
    EXPECT_LE(fake.bus.transfersInFlight(), 1);
    // -1 sets no time limit. The call has to return because a byte is already buffered.
    EXPECT_TRUE(in->waitForReadyRead(-1));
}

TEST_F(UsbEndpoint, CancelEndsTheReadAndPollingResubmits)
{
    EndpointLog& log = watch(in);
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    // Without this wait the cancel could come before a read is in flight and have nothing to end.
    ASSERT_TRUE(waitUntil([&] { return fake.bus.transfersInFlight() == 1; }));
    // The pending read is already in this count, so before + 1 stands for the one read that
    // polling submits after the cancellation.
    const int before = fake.bus.submittedOn(machine, kIn);
    in->cancelTransfer();
    ASSERT_TRUE(waitUntil([&] { return log.errorCount(QUsbEndpoint::transferCanceled) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return fake.bus.submittedOn(machine, kIn) == before + 1; }));
}

TEST_F(UsbEndpoint, UnplugWhilePollingEndsTheChain)
{
    EndpointLog& log = watch(in);
    // The lambda runs on the emitting thread, hence the atomics. The value is stored before the
    // counter goes up, so a test that sees a count of 1 also sees the status that belongs to it.
    QObject::connect(device.get(), &QUsbDevice::statusChanged, [this](QUsbDevice::DeviceStatus s) {
        lastStatus = s;
        ++statusChanges;
    });
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    ASSERT_TRUE(waitUntil([&] { return fake.bus.transfersInFlight() == 1; }));
    fake.bus.unplug(machine);
    // Two errors come in order: transferNoDevice for the read that was in flight, then
    // transferError when polling submits the next one and is refused. Waiting for the second makes
    // sure the first is in the list.
    ASSERT_TRUE(waitUntil([&] { return log.errorCount(QUsbEndpoint::transferError) == 1; }));
    EXPECT_EQ(log.errorList().first(), QUsbEndpoint::transferNoDevice);
    // The device status follows the refused resubmission's error signal.
    ASSERT_TRUE(waitUntil([&] { return statusChanges.load() == 1; }));
    EXPECT_EQ(lastStatus.load(), int(QUsbDevice::statusNoSuchDevice));
    // The refused submission ends the chain; nothing retries it.
    EXPECT_EQ(fake.bus.transfersInFlight(), 0);
}

TEST_F(UsbEndpoint, ClosingTheDeviceDrainsTransfersInFlight)
{
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    ASSERT_TRUE(out->open(QIODevice::WriteOnly));
    in->setPolling(true);
    // Makes sure a read is pending, so that close() really has something to drain.
    ASSERT_TRUE(waitUntil([&] { return fake.bus.transfersInFlight() == 1; }));

    device->close(); // cancelled and completed before the handle closes
    EXPECT_EQ(fake.bus.droppedOnClose(), 0);
    EXPECT_EQ(fake.bus.liveTransfers(), 0);
    // The endpoint was opened for writing and not closed since, yet a write is refused once the
    // device is closed.
    EXPECT_EQ(out->write("late", 4), -1);

    // Everything can be opened again.
    ASSERT_EQ(device->open(), 0);
    // The endpoint was opened before the device closed, so it is closed and opened again to start
    // reading on the new handle.
    in->close();
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_COMPLETED, "again"});
    ASSERT_TRUE(waitUntil([&] { return in->bytesAvailable() == 5; }));
}

TEST_F(UsbEndpoint, ATransferThatIgnoresCancelIsForgottenWithinABound)
{
    // The pending read will not answer a cancel, so close() cannot wait for its completion without
    // a limit.
    fake.bus.setIgnoreCancel(machine, kIn, true);
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    ASSERT_TRUE(waitUntil([&] { return fake.bus.transfersInFlight() == 1; }));
    device->close(); // waits about a second, then lets libusb drop it
    // One transfer is dropped along with the handle, where the draining test expects 0. It still
    // must not be left alive.
    EXPECT_EQ(fake.bus.droppedOnClose(), 1);
    EXPECT_EQ(fake.bus.liveTransfers(), 0);
    EXPECT_FALSE(device->isConnected());

    // Cancelling works again from here on, so the reads started below can be drained when TearDown
    // destroys the device.
    fake.bus.setIgnoreCancel(machine, kIn, false);
    ASSERT_EQ(device->open(), 0);
    in->close();
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    EXPECT_TRUE(in->poll()); // the read gate was given back
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_COMPLETED, "x"});
    ASSERT_TRUE(waitUntil([&] { return in->bytesAvailable() == 1; }));
}

TEST_F(UsbEndpoint, DestroyingABusyEndpointOrDeviceFreesEverything)
{
    // Keeps the read in flight while its endpoint is deleted, which is the case under test. A read
    // that obeyed the cancel could be finished by then.
    fake.bus.setIgnoreCancel(machine, kIn, true);
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    ASSERT_TRUE(waitUntil([&] { return fake.bus.transfersInFlight() == 1; }));
    delete in; // its transfer outlives it until the device closes
    in = nullptr;
    ASSERT_TRUE(out->open(QIODevice::WriteOnly));
    // 3 means the bytes were accepted, not that they were sent. Nothing waits for them, so the
    // device can be destroyed with this write unfinished.
    EXPECT_EQ(out->write("bye", 3), 3);
    // TearDown destroys the device with both still around and checks for leaks.
}

// The same fixture with a high-speed machine. SetUp calls this override before it opens the
// device, so the speed is known when the endpoints are made.
class UsbEndpointSizes : public UsbEndpoint
{
protected:
    FakeDeviceSpec spec() override
    {
        FakeDeviceSpec s = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2);
        s.speed = LIBUSB_SPEED_HIGH;
        return s;
    }
};

TEST_F(UsbEndpointSizes, PollSizeFollowsTypeAndSpeed)
{
    // More bytes are on offer than one read takes, so the amount that arrives shows the size of
    // the read: 512 out of 2000.
    fake.bus.queueOutcome(machine, kIn, {LIBUSB_TRANSFER_COMPLETED, QByteArray(2000, 'a')});
    ASSERT_TRUE(in->open(QIODevice::ReadOnly));
    in->setPolling(true);
    ASSERT_TRUE(waitUntil([&] { return in->bytesAvailable() > 0; }));
    EXPECT_EQ(in->bytesAvailable(), 512); // bulk on a high-speed device
    in->close();

    auto* interrupt = new QUsbEndpoint(device.get(), QUsbEndpoint::interruptEndpoint, 0x83);
    // The same measurement for an interrupt endpoint: 64 of the 100 bytes arrive, although the
    // device has the same speed.
    fake.bus.queueOutcome(machine, 0x83, {LIBUSB_TRANSFER_COMPLETED, QByteArray(100, 'b')});
    ASSERT_TRUE(interrupt->open(QIODevice::ReadOnly)); // polls by itself
    EXPECT_TRUE(interrupt->polling());
    ASSERT_TRUE(waitUntil([&] { return interrupt->bytesAvailable() > 0; }));
    EXPECT_EQ(interrupt->bytesAvailable(), 64);
}

TEST(UsbEndpointControl, MakesLittleEndianSetupPackets)
{
    ensureCoreApplication();
    ScopedFakeUsbBus fake;
    // The device is not opened; building a packet just fills the caller's buffer.
    QUsbDevice device;
    QUsbEndpoint endpoint(&device, QUsbEndpoint::controlEndpoint, 0);
    // A setup packet is eight bytes: request type, request, then value, index and length as 16-bit
    // fields with the low byte first.
    char packet[8];
    endpoint.makeControlPacket(packet, QUsbEndpoint::requestStandard,
                               QUsbEndpoint::requestSetConfiguration, 1, 0, 0);
    EXPECT_EQ(QByteArray(packet, 8), QByteArray::fromHex("0009010000000000"));
    // The six value, index and length bytes are all different, so a swapped byte or field shows.
    // 0x0102 becomes 02 01, 0x0304 becomes 04 03 and 0x0506 becomes 06 05, after 40 for the vendor
    // type and 00 for the request.
    endpoint.makeControlPacket(packet, QUsbEndpoint::requestVendor, QUsbEndpoint::requestGetStatus,
                               0x0102, 0x0304, 0x0506);
    EXPECT_EQ(QByteArray(packet, 8), QByteArray::fromHex("4000020104030605"));
}

} // namespace

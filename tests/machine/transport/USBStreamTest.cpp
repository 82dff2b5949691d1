// The USB stream on the scripted bus: opening, reads and writes, the loss of
// the device, closing under a concurrent writer, and a whole upload in
// "USBMode" against the fake machine bridged onto the bus.
#include "machine/transport/USBStream.h"
#include "machine/transport/TransState.h"
#include "machine/transport/USBDeviceFinder.h"
#include "machine/transport/XMODEM.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/machine/support/UsbTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakeusb/FakeUsbMachine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace usb_test;
using link_test::LogCapture;
using link_test::patternBytes;
using testwait::pumpUntil;

namespace {

constexpr uint8_t kIn = 0x81;
constexpr uint8_t kOut = 0x02;

QByteArray asBytes(const std::string& text)
{
    return QByteArray(text.data(), int(text.size()));
}

BaseStream::Bytes bytesOf(const std::string& text)
{
    return BaseStream::Bytes(text.begin(), text.end());
}

class USBStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        device = scope.plugMachine();
        id = UsbBusScope::idOf(1, 1);
        ASSERT_FALSE(id.empty());
        stream = std::make_unique<USBStream>();
    }
    void TearDown() override { stream.reset(); }

    // Queues bytes on the IN endpoint and waits until they are buffered.
    void arrive(const std::string& text)
    {
        QSignalSpy spy(stream.get(), &BaseStream::dataReceived);
        usbtest::FakeOutcome outcome;
        outcome.data = asBytes(text);
        scope.fake.bus.queueOutcome(device, kIn, outcome);
        ASSERT_TRUE(pumpUntil("the stream took in " + text, [&] { return spy.count() > 0; }));
    }

    UsbBusScope scope;
    int device = -1;
    std::string id;
    std::unique_ptr<USBStream> stream;
};

// Returns short counts on chosen writes; the rest write through.
class ShortWriteStream : public USBStream
{
public:
    std::vector<qint64> shortenBy; // per write: bytes left out (0: write all)

protected:
    qint64 writeToEndpoint(QUsbEndpoint* endpoint, const char* data, qint64 size) override
    {
        const qint64 cut = m_calls < shortenBy.size() ? shortenBy[m_calls] : 0;
        ++m_calls;
        if (cut == 0)
            return USBStream::writeToEndpoint(endpoint, data, size);
        return USBStream::writeToEndpoint(endpoint, data, size - cut);
    }

private:
    size_t m_calls = 0;
};

} // namespace

TEST_F(USBStreamTest, OpensByIdStringAndByDescription)
{
    QSignalSpy opened(stream.get(), &USBStream::portOpened);
    QSignalSpy closed(stream.get(), &USBStream::portClosed);
    LogCapture log;

    // A stream never opened closes silently.
    stream->close();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(log.contains("USB connection closed"));
    EXPECT_EQ(stream->getConnectionInfo(), "USB Stream - Not connected");

    ASSERT_TRUE(stream->open(id));
    EXPECT_TRUE(stream->isOpen());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(stream->openedDeviceSnapshot().deviceId().toStdString(), id);
    EXPECT_EQ(stream->getConnectionInfo(),
              "USB Stream - VID: 0x303a, PID: 0x4002, Serial: SN1, Interface: 0, Connected: Yes");
    EXPECT_TRUE(log.contains("  VID:PID: 0x303a:0x4002"));
    EXPECT_TRUE(log.contains("  Endpoint IN: 0x81"));

    stream->close();
    EXPECT_FALSE(stream->isOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(stream->openedDeviceSnapshot().deviceId().isEmpty());

    const QUsbDeviceInfo info = USBDeviceFinder().getESP32UsbDevice(QString::fromStdString(id));
    ASSERT_TRUE(stream->open(info));
    EXPECT_TRUE(stream->isOpen());
    EXPECT_EQ(opened.count(), 2);
    stream->close();

    // An empty description is refused and keeps the last one.
    EXPECT_FALSE(stream->open(QUsbDeviceInfo()));
    EXPECT_TRUE(log.contains("Invalid USB device info"));
    EXPECT_EQ(stream->currentDeviceInfo().deviceId().toStdString(), id);
}

TEST_F(USBStreamTest, AnIdFittingTwoInterfacesIsAmbiguousUntilTheNextOpen)
{
    scope.plugMachine(1, 2, "SN2");
    LogCapture log;
    EXPECT_FALSE(stream->open("303A:4002"));
    EXPECT_TRUE(stream->isAmbiguousMatch());
    EXPECT_TRUE(log.contains("Cannot find USB device for ID: 303A:4002"));

    ASSERT_TRUE(stream->open(id));
    EXPECT_FALSE(stream->isAmbiguousMatch());

    // An id that fits nothing is not ambiguous.
    EXPECT_FALSE(stream->open("USB_303a_4002_9_9_0_NONE"));
    EXPECT_FALSE(stream->isAmbiguousMatch());
}

TEST_F(USBStreamTest, GetcCountsTimeOutsAndCancels)
{
    LogCapture log;
    EXPECT_TRUE(stream->getc(4, 0.1).empty()); // not open
    ASSERT_TRUE(stream->open(id));
    arrive("abcd");

    EXPECT_TRUE(stream->getc(0, 1.0).empty());
    EXPECT_EQ(log.count("usbGetcWrapper: invalid parameters or device not open"), 2u);

    // A time-out that truncates to 0 ms finds the deadline passed at once,
    // even with bytes buffered; the bytes stay.
    EXPECT_TRUE(stream->getc(2, 0.0005).empty());
    EXPECT_TRUE(log.contains("usbGetcWrapper: timeout"));

    // By the deadline a read takes what there is, short of its count.
    EXPECT_EQ(stream->getc(10, 0.05), bytesOf("abcd"));
    EXPECT_TRUE(stream->recv().empty()); // taken out of the buffer

    // A reader on another thread waits for its count until bytes arrive.
    const size_t idle = log.count("usbGetcWrapper: wait timeout");
    auto reader = std::async(std::launch::async, [&] { return stream->getc(2, 60.0); });
    ASSERT_TRUE(pumpUntil("the reader waits",
                          [&] { return log.count("usbGetcWrapper: wait timeout") > idle; }));
    arrive("wxyz");
    ASSERT_TRUE(pumpUntil("the reader returns", [&] {
        return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(reader.get(), bytesOf("wx"));
    EXPECT_EQ(stream->getc(2, 1.0), bytesOf("yz"));

    // After a cancel every read returns at once until the stream is opened again.
    stream->cancelProcess();
    arrive("more");
    EXPECT_TRUE(stream->getc(2, 5.0).empty());
    EXPECT_TRUE(log.contains("usbGetcWrapper: cancelled"));
    stream->close();
    ASSERT_TRUE(stream->open(id));
    arrive("back");
    // Neither close nor open drops what was buffered.
    EXPECT_EQ(stream->getc(8, 1.0), bytesOf("moreback"));
}

// Opened again at once, the device waits until the old handle has let go of
// its IN endpoint: bytes the machine sends after the reopen reach the new
// connection, none the closing one.
TEST_F(USBStreamTest, AReopenWaitsForTheOldHandleSoNoByteGoesToIt)
{
    ASSERT_TRUE(stream->open(id));
    // The old handle's read ignores its cancel, so it stays in flight until
    // the closing thread's bounded drain gives up on it.
    scope.fake.bus.setIgnoreCancel(device, kIn, true);
    stream->close();
    ASSERT_TRUE(stream->open(id));
    // One handle on the device at a time: no read of the old one is left to
    // take what the machine sends next.
    EXPECT_EQ(scope.fake.bus.openHandles(), 1);
    arrive("late");
    EXPECT_EQ(stream->getc(4, 1.0), bytesOf("late"));
    scope.fake.bus.setIgnoreCancel(device, kIn, false);
}

TEST_F(USBStreamTest, ReceiveBufferIsHandedOutWholeAndDroppedOnPause)
{
    EXPECT_FALSE(stream->waitingForRecv());
    ASSERT_TRUE(stream->open(id));
    EXPECT_TRUE(stream->waitingForRecv()); // open, nothing buffered
    EXPECT_TRUE(stream->recv().empty());

    arrive("one");
    arrive("two");
    EXPECT_EQ(stream->recv(), bytesOf("onetwo"));
    EXPECT_TRUE(stream->recv().empty());

    arrive("stale");
    stream->pauseOtherOperations();
    EXPECT_TRUE(stream->recv().empty());
    // A pause of the file-transfer jobs leaves the ordinary path working.
    arrive("fresh");
    EXPECT_EQ(stream->recv(), bytesOf("fresh"));
    EXPECT_TRUE(stream->send(bytesOf("ok")));
    stream->resumeOtherOperations();
}

TEST_F(USBStreamTest, SendWritesFramesAndRefusesWhenClosed)
{
    LogCapture log;
    EXPECT_FALSE(stream->send(bytesOf("x")));
    EXPECT_TRUE(log.contains("Cannot send: USB device not connected or no output endpoint"));

    ASSERT_TRUE(stream->open(id));
    EXPECT_TRUE(stream->send({}));
    EXPECT_TRUE(stream->send(bytesOf("frame-1")));
    stream->threadSafePutc(bytesOf("|putc"));
    // From another thread the send runs on the stream's thread, which must
    // turn its event loop meanwhile.
    std::atomic<int> viaOtherThread{-1};
    std::thread other([&] { viaOtherThread = stream->threadSafeSend(bytesOf("|queued")) ? 1 : 0; });
    const bool answered = pumpUntil("the other thread's send", [&] { return viaOtherThread >= 0; });
    other.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(viaOtherThread, 1);
    ASSERT_TRUE(pumpUntil("all three writes on the bus", [&] {
        return scope.fake.bus.written(device, kOut) == QByteArray("frame-1|putc|queued");
    }));
}

TEST_F(USBStreamTest, AShortWriteIsCompletedByASecondWrite)
{
    stream.reset();
    auto shortStream = std::make_unique<ShortWriteStream>();
    ASSERT_TRUE(shortStream->open(id));
    LogCapture log;

    shortStream->shortenBy = {3, 0};
    EXPECT_TRUE(shortStream->send(bytesOf("0123456789")));
    EXPECT_TRUE(log.contains("USB write incomplete: wrote 7 of 10 bytes"));
    EXPECT_TRUE(log.contains("Successfully wrote remaining data"));
    ASSERT_TRUE(pumpUntil("the whole frame on the bus",
                          [&] { return scope.fake.bus.written(device, kOut) == "0123456789"; }));

    // The second write short as well: the send fails.
    shortStream->shortenBy = {0, 0, 2, 1};
    EXPECT_FALSE(shortStream->send(bytesOf("abcdef")));
    shortStream.reset();
}

TEST_F(USBStreamTest, ACablePulledWhileIdleIsReportedOnce)
{
    ASSERT_TRUE(stream->open(id));
    QSignalSpy removed(stream.get(), &USBStream::deviceRemoved);
    scope.fake.bus.unplug(device);
    ASSERT_TRUE(pumpUntil("the removal", [&] { return removed.count() > 0; }));
    // Failing writes and reads afterwards report nothing more.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(stream->send(bytesOf("after")));
    stream->getc(1, 0.05);
    QCoreApplication::processEvents();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("USB transfer reported no device"));
    // The stream stays open until it is closed.
    EXPECT_TRUE(stream->isOpen());
    QSignalSpy closed(stream.get(), &USBStream::portClosed);
    stream->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(USBStreamTest, PresenceCheckRunsAtMostOncePer2000Ms)
{
    ASSERT_TRUE(stream->open(id));
    const auto clock = std::make_shared<ManualClock>(1000000);
    stream->setClock(clock);
    QSignalSpy removed(stream.get(), &USBStream::deviceRemoved);

    const int before = scope.fake.bus.deviceListCalls();
    stream->handleEndpointError(4); // a stall: check whether the device is still there
    EXPECT_EQ(scope.fake.bus.deviceListCalls(), before + 1);
    clock->advance(1500);
    stream->reportRemovalIfDeviceGone("gone");
    EXPECT_EQ(scope.fake.bus.deviceListCalls(), before + 1);
    clock->advance(500);
    stream->reportRemovalIfDeviceGone("gone");
    EXPECT_EQ(scope.fake.bus.deviceListCalls(), before + 2);
    // Time-outs and cancels of the polling read change nothing.
    clock->advance(5000);
    stream->handleEndpointError(2);
    stream->handleEndpointError(3);
    EXPECT_EQ(scope.fake.bus.deviceListCalls(), before + 2);
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(USBStreamTest, ClosingWhileOtherThreadsWriteIsSafe)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(stream->open(id));
        std::atomic<bool> stop{false};
        std::atomic<int> sent{0};
        std::atomic<int> sends{0}; // tried, through or not
        std::atomic<int> puts{0};
        std::thread sender([&] {
            for (int i = 0; i < 5000 && !stop; ++i, ++sends)
                if (stream->send(bytesOf("status?")))
                    ++sent;
        });
        std::thread putter([&] {
            for (int i = 0; i < 5000 && !stop; ++i, ++puts)
                stream->threadSafePutc(bytesOf("block"));
        });
        const testing::AssertionResult through =
            pumpUntil("sends through the open stream", [&] { return sent > 20; });
        stream->close();
        // Both writers go on for a while against the closed stream.
        const int sendsAtClose = sends;
        const int putsAtClose = puts;
        const testing::AssertionResult after = pumpUntil("writes after the close", [&] {
            return (sends >= sendsAtClose + 20 || sends == 5000) &&
                   (puts >= putsAtClose + 20 || puts == 5000);
        });
        stop = true;
        sender.join();
        putter.join();
        ASSERT_TRUE(through);
        ASSERT_TRUE(after);
        EXPECT_FALSE(stream->isOpen());
        EXPECT_FALSE(stream->send(bytesOf("late")));
    }
    EXPECT_TRUE(USBStream::waitForClosingDevices(30000));
}

TEST_F(USBStreamTest, UploadInUsbModeIsConfirmedByTheMachine)
{
    fakemachine::FakeUsbMachine machine(scope.fake.bus, device);
    ASSERT_TRUE(stream->open(id));
    QTemporaryDir dir;
    const QString path = dir.filePath("job.nc");
    const fakemachine::Bytes content = patternBytes(3 * 8192 + 321, 5);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(content.data()), qint64(content.size()));
    }
    const std::string md5 = fakemachine::md5Hex(content);

    ASSERT_TRUE(
        stream->send(fakemachine::encodeFrame(0xB0, std::string("upload /sd/gcodes/job.nc"))));
    int blocks = 0;
    EXPECT_TRUE(stream->upload(path.toStdString(), md5, [&](int, int, int, int) { ++blocks; }));
    const auto verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].complete);
    EXPECT_TRUE(verdicts[0].md5Match);
    EXPECT_EQ(machine.withCore(
                  [](fakemachine::FakeMachineCore& c) { return c.file("/sd/gcodes/job.nc"); }),
              content);
    EXPECT_GT(blocks, 0);
    stream.reset();
    machine.stop();
}

TEST_F(USBStreamTest, DownloadReplacesTheTargetOnlyOnAFullTransfer)
{
    fakemachine::FakeUsbMachine machine(scope.fake.bus, device);
    const fakemachine::Bytes served = patternBytes(2 * 8192 + 10, 9);
    machine.withCore(
        [&](fakemachine::FakeMachineCore& c) { c.putFile("/sd/gcodes/a.nc", served); });
    ASSERT_TRUE(stream->open(id));
    QTemporaryDir dir;
    const QString target = dir.filePath("a.nc");
    auto writeTarget = [&](const QByteArray& bytes) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    auto readTarget = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    auto download = [&](const std::string& remote, const std::string& md5) {
        EXPECT_TRUE(stream->send(fakemachine::encodeFrame(0xB0, "download " + remote)));
        return stream->download(target.toStdString(), md5, {});
    };

    // The machine's MD5 matches: the existing file is kept as it is.
    writeTarget("old content");
    EXPECT_TRUE(download("/sd/gcodes/a.nc", fakemachine::md5Hex(served)));
    EXPECT_EQ(readTarget(), QByteArray("old content"));

    // A file the machine cannot open: the existing file survives the failure.
    EXPECT_FALSE(download("/sd/gcodes/missing.nc", ""));
    EXPECT_EQ(readTarget(), QByteArray("old content"));

    // A full transfer replaces it.
    EXPECT_TRUE(download("/sd/gcodes/a.nc", ""));
    const QByteArray expected(reinterpret_cast<const char*>(served.data()), int(served.size()));
    EXPECT_EQ(readTarget(), expected);
    stream.reset();
    machine.stop();
}

TEST(USBStreamFinder, ListsAndLooksUpTheMachinesInterfaces)
{
    UsbBusScope scope;
    USBDeviceFinder finder;
    EXPECT_FALSE(finder.findDeviceBySerial(QString(), -1).isValid()); // nothing attached
    scope.plugMachine(1, 1, "AAA");
    scope.plugMachine(1, 2, "BBB");
    scope.fake.bus.plug(usbtest::FakeDeviceSpec::bulk(0x1234, 0x5678, 1, 3, "OTHER"));

    const QStringList ids = finder.getESP32DeviceIds();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(finder.findDeviceBySerial(QString(), -1).deviceId(), ids[0]);
    EXPECT_EQ(finder.findDeviceBySerial("BBB", -1).deviceId(), ids[1]);
    EXPECT_EQ(finder.findDeviceBySerial("BBB", 0).deviceId(), ids[1]);
    EXPECT_FALSE(finder.findDeviceBySerial("BBB", 1).isValid());
    EXPECT_FALSE(finder.findDeviceBySerial(QString(), 300).isValid());
    EXPECT_FALSE(finder.findDeviceBySerial("CCC", -1).isValid());

    quint16 vid = 0, pid = 0;
    QString serial;
    int interface = -1;
    ASSERT_TRUE(USBDeviceFinder::parseDeviceId(ids[1], vid, pid, serial, interface));
    EXPECT_EQ(vid, 0x303A);
    EXPECT_EQ(pid, 0x4002);
    EXPECT_EQ(serial, QStringLiteral("BBB"));
    EXPECT_EQ(interface, 0);

    USBStream stream;
    ASSERT_TRUE(stream.findEsp32UsbDevice(0));
    EXPECT_TRUE(stream.isOpen());
}

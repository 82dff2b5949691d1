// The connection manager against the fake machine over loopback TCP, a
// pseudo terminal and the scripted USB bus. Its heartbeat and reconnection
// run on a virtual clock with the program's own times: the tests move the
// clock, and only the links themselves are waited for.
#include "machine/control/ConnectionManager.h"
#include "machine/transport/USBStream.h"
#include "tests/machine/support/LinkTestSupport.h"
#include "tests/machine/support/UsbTestSupport.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeLzContainer.h"
#include "tests/support/fakemachine/FakeMachine.h"
#include "tests/support/fakeusb/FakeUsbMachine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace usb_test;
using fakemachine::FakeMachine;
using testwait::pumpUntil;

namespace {

// The program's times, but for the pause in the destructor, which is real.
ConnectionManager::Timing testTiming()
{
    ConnectionManager::Timing t;
    t.destructionSleepMs = 5;
    return t;
}

// Longer than every delay of the heartbeat and the reconnection together.
constexpr int64_t kLongAfter = 10 * 60 * 1000;

std::string tcpAddress(const FakeMachine& machine)
{
    return "127.0.0.1:" + std::to_string(machine.port());
}

// A loopback port nobody listens on.
std::string refusedAddress()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return "127.0.0.1:" + std::to_string(port);
}

// A manager on a virtual clock with its states, log lines, console lines and
// reconnection attempts (with the clock's time) collected.
struct Fixture
{
    Fixture()
    {
        manager = std::make_unique<ConnectionManager>();
        manager->setTiming(testTiming());
        manager->setClock(clock);
        manager->setLogCallback(
            [this](LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
        QObject::connect(manager.get(), &ConnectionManager::sigConnectionState, &context,
                         [this](ConnectionState s) { states.push_back(int(s)); });
        QObject::connect(manager.get(), &ConnectionManager::sigMdiLog, &context,
                         [this](QString text, MdiLogType type) {
                             console.emplace_back(text.toStdString(), int(type));
                         });
        QObject::connect(
            manager.get(), &ConnectionManager::reconnecting, &context,
            [this](int attempt, int) { attempts.emplace_back(attempt, clock->now()); });
    }
    ~Fixture() { manager.reset(); }

    bool logged(const std::string& part) const
    {
        for (const auto& line : logs)
            if (line.second.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string allLogs() const
    {
        std::string text;
        for (const auto& line : logs)
            text += line.second + "\n";
        return text;
    }
    std::vector<int> statesSince(size_t from) const
    {
        return std::vector<int>(states.begin() + long(from), states.end());
    }
    // Waits until the manager has seen the stream go and armed its retry.
    testing::AssertionResult lossSeen()
    {
        return pumpUntil("the loss of the link",
                         [this] { return logged("Stream disconnected, triggering reconnect"); });
    }
    // Once the link is open, asks for the status as the start-up does and
    // reads until the machine's answer came in whole.
    testing::AssertionResult answeredOnce(FakeMachine& machine)
    {
        machine.withCore([](fakemachine::FakeMachineCore& c) {
            c.setReply("?", {{0x81, fakemachine::Bytes{'<', 'I', 'd', 'l', 'e', '>'}}});
        });
        if (testing::AssertionResult open =
                pumpUntil("the link open", [this] { return manager->isConnected(); });
            !open)
            return open;
        if (!manager->send(fakemachine::encodeFrame(0xA1, std::string("?"))))
            return testing::AssertionFailure() << "the request did not go out";
        const size_t frameBytes = fakemachine::encodeFrame(0x81, std::string("<Idle>")).size();
        size_t got = 0;
        return pumpUntil("the answer", [&] {
            got += manager->receive().size();
            return got >= frameBytes;
        });
    }
    // Moves the clock on, then lets the links deliver what is already queued.
    void advance(int64_t milliseconds)
    {
        clock->advance(milliseconds);
        QCoreApplication::processEvents();
    }

    UsbBusScope usb; // first: streams close their USB devices before it goes
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    QObject context;
    std::unique_ptr<ConnectionManager> manager;
    std::vector<std::pair<LogLevel, std::string>> logs;
    std::vector<int> states;
    std::vector<std::pair<std::string, int>> console;
    std::vector<std::pair<int, int64_t>> attempts;
};

} // namespace

TEST(ConnectionManager, OpeningReportsConnectingThenConnectedOrFailed)
{
    Fixture f;
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    EXPECT_EQ(f.states, (std::vector<int>{2, 3}));
    EXPECT_TRUE(f.manager->isConnected());
    EXPECT_TRUE(f.manager->isHeartbeatActive());
    EXPECT_EQ(f.manager->getConnectAddress(), tcpAddress(machine));
    EXPECT_TRUE(f.logged("Connected to machine via WiFi"));

    // Frames go out and replies come back through the manager.
    machine.withCore([](fakemachine::FakeMachineCore& c) {
        c.setReply("version", {{0x90, fakemachine::Bytes{'v', '1'}}});
    });
    ASSERT_TRUE(f.manager->send(fakemachine::encodeFrame(0xA2, std::string("version"))));
    const fakemachine::Bytes reply = fakemachine::encodeFrame(0x90, std::string("v1"));
    BaseStream::Bytes got;
    ASSERT_TRUE(pumpUntil("the reply", [&] {
        const BaseStream::Bytes chunk = f.manager->receive();
        got.insert(got.end(), chunk.begin(), chunk.end());
        return got.size() >= reply.size();
    }));
    EXPECT_EQ(got, reply);

    const size_t before = f.states.size();
    EXPECT_FALSE(f.manager->open(ConnectionType::WiFi, refusedAddress()));
    EXPECT_EQ(f.statesSince(before), (std::vector<int>{2, 4}));
    EXPECT_FALSE(f.manager->isConnected());

    FakeMachine serial;
    ASSERT_TRUE(serial.startPty());
    const size_t beforeSerial = f.states.size();
    ASSERT_TRUE(f.manager->open(ConnectionType::SerialPort, serial.ptyPath()));
    EXPECT_EQ(f.statesSince(beforeSerial), (std::vector<int>{2, 3}));
    f.manager->close(true);
}

TEST(ConnectionManager, ASilentLinkIsClosedByTheHeartbeatAndReconnected)
{
    Fixture f;
    const ConnectionManager::Timing timing = f.manager->timing();
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    QSignalSpy succeeded(f.manager.get(), &ConnectionManager::reconnectSucceeded);
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    // Traffic keeps the link alive past the time-out.
    for (int i = 0; i < 4; ++i) {
        f.advance(timing.heartbeatTimeoutMs / 2);
        f.manager->updateHeartbeatTime();
    }
    EXPECT_FALSE(f.logged("Heartbeat timeout!"));
    EXPECT_TRUE(f.manager->isConnected());

    // Silence past the time-out: the next check closes the link, and one
    // attempt follows a retry delay after that.
    int64_t closedAt = -1;
    QObject::connect(f.manager.get(), &ConnectionManager::disconnected, &f.context, [&] {
        if (closedAt == -1) // the first: the stream's own report follows
            closedAt = f.clock->now();
    });
    f.advance(timing.heartbeatTimeoutMs + timing.heartbeatIntervalMs);
    EXPECT_TRUE(f.logged("Heartbeat timeout! Last data: "));
    EXPECT_FALSE(f.manager->isConnected());
    ASSERT_NE(closedAt, -1);
    EXPECT_TRUE(f.attempts.empty());
    ASSERT_TRUE(f.lossSeen());
    f.advance(timing.retryDelayMs);
    ASSERT_EQ(f.attempts.size(), 1u);
    EXPECT_EQ(f.attempts[0].second - closedAt, timing.retryDelayMs);
    ASSERT_TRUE(f.answeredOnce(machine));
    ASSERT_TRUE(pumpUntil("the reconnection", [&] { return succeeded.count() > 0; }));
    EXPECT_TRUE(f.manager->isConnected());
    EXPECT_TRUE(machine.waitFor(
        [&](const fakemachine::FakeMachineCore&) { return machine.acceptedClients() == 2; }));
    EXPECT_EQ(f.attempts.size(), 1u);
    f.manager->close(true);
}

TEST(ConnectionManager, FiveFailedAttemptsEndTheReconnection)
{
    Fixture f;
    auto machine = std::make_unique<FakeMachine>();
    ASSERT_TRUE(machine->startTcp());
    QSignalSpy failed(f.manager.get(), &ConnectionManager::reconnectFailed);
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(*machine)));
    const size_t before = f.states.size();
    machine.reset(); // the listener and the client go: every attempt is refused
    ASSERT_TRUE(f.lossSeen());
    const int64_t lostAt = f.clock->now();
    f.advance(kLongAfter);
    ASSERT_TRUE(pumpUntil("the end of the reconnection", [&] { return failed.count() > 0; }));

    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), {5, 2, 7});
    expected.push_back(8);
    EXPECT_EQ(f.statesSince(before), expected);
    // The first attempt a retry delay after the loss, then 1, 2, 4 and 8 s apart.
    ASSERT_EQ(f.attempts.size(), 5u);
    const ConnectionManager::Timing timing = f.manager->timing();
    EXPECT_EQ(f.attempts[0].first, 1);
    EXPECT_EQ(f.attempts[0].second - lostAt, timing.retryDelayMs);
    for (size_t i = 1; i < f.attempts.size(); ++i) {
        EXPECT_EQ(f.attempts[i].first, int(i) + 1);
        EXPECT_EQ(f.attempts[i].second - f.attempts[i - 1].second,
                  timing.reconnectBaseDelayMs << (i - 1))
            << "before attempt " << i + 1;
    }
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(f.manager->getConnectAddress(), "");
    EXPECT_NE(std::find(f.console.begin(), f.console.end(),
                        std::make_pair(std::string("Reconnected failed!"), 2)),
              f.console.end());
}

// A listener that accepts at the machine's address with no machine behind
// it restores nothing: every attempt that finds it is a failed attempt,
// said as such, and no success is said or signalled. Once the machine is
// back and answers, the link is restored and said so once.
TEST(ReconnectNeedsMachine, ASocketThatAcceptsIsNoLinkUntilTheMachineAnswers)
{
    Fixture f;
    const ConnectionManager::Timing timing = f.manager->timing();
    auto machine = std::make_unique<FakeMachine>();
    ASSERT_TRUE(machine->startTcp());
    const uint16_t port = machine->port();
    QSignalSpy succeeded(f.manager.get(), &ConnectionManager::reconnectSucceeded);
    QSignalSpy failed(f.manager.get(), &ConnectionManager::reconnectFailed);
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(*machine)));
    const size_t statesBefore = f.states.size();
    const size_t consoleBefore = f.console.size();
    machine.reset();
    QTcpServer bare; // accepts, and says nothing
    ASSERT_TRUE(bare.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(f.lossSeen());

    // Each attempt opens a socket, waits the answer time in vain and counts
    // as failed; after the fifth the reconnection ends.
    ASSERT_TRUE(pumpUntil("the end of the reconnection", [&] {
        f.advance(timing.retryDelayMs);
        return failed.count() > 0;
    }));
    EXPECT_EQ(f.attempts.size(), 5u);
    EXPECT_EQ(succeeded.count(), 0);
    const std::vector<int> states = f.statesSince(statesBefore);
    EXPECT_EQ(std::count(states.begin(), states.end(), int(StateConnected)), 0)
        << "the page never shows the link as up";
    int noMachine = 0;
    for (size_t i = consoleBefore; i < f.console.size(); ++i) {
        EXPECT_NE(f.console[i].first, "Reconnect to machines success!");
        if (f.console[i].first.find("accepts the connection, but no machine answers") !=
            std::string::npos)
            ++noMachine;
    }
    EXPECT_EQ(noMachine, 5);
    EXPECT_FALSE(f.manager->isConnected());
    bare.close();

    // The machine back at its address: the link is restored once it answers.
    FakeMachine back;
    ASSERT_TRUE(back.startTcpAt("127.0.0.1", port));
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(back)));
    const size_t logsBefore = f.logs.size();
    back.closeLink();
    ASSERT_TRUE(pumpUntil("the second loss", [&] {
        for (size_t i = logsBefore; i < f.logs.size(); ++i)
            if (f.logs[i].second == "Stream disconnected, triggering reconnect")
                return true;
        return false;
    }));
    const size_t backStates = f.states.size();
    const size_t backConsole = f.console.size();
    f.advance(timing.retryDelayMs);
    ASSERT_TRUE(f.answeredOnce(back));
    ASSERT_TRUE(pumpUntil("the reconnection", [&] { return succeeded.count() > 0; }));
    const std::vector<int> after = f.statesSince(backStates);
    EXPECT_EQ(std::count(after.begin(), after.end(), int(StateConnected)), 1);
    int said = 0;
    for (size_t i = backConsole; i < f.console.size(); ++i)
        said += f.console[i].first == "Reconnect to machines success!";
    EXPECT_EQ(said, 1);
    f.manager->close(true);
}

TEST(ConnectionManager, ManualCloseAndSuppressionGiveNoReconnect)
{
    Fixture f;
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    f.manager->close(true);
    ASSERT_TRUE(pumpUntil("the stream's own report of the close",
                          [&] { return f.logged("Manual disconnect, skipping auto reconnect"); }));
    f.advance(kLongAfter);
    EXPECT_TRUE(f.attempts.empty());
    EXPECT_EQ(f.manager->getConnectAddress(), "");

    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    f.logs.clear();
    f.manager->suppressAutoReconnect();
    EXPECT_TRUE(f.manager->isAutoReconnectSuppressed());
    // The machine must hold the new client before it can drop it.
    ASSERT_TRUE(machine.waitFor(
        [&](const fakemachine::FakeMachineCore&) { return machine.acceptedClients() == 2; }));
    machine.closeLink();
    ASSERT_TRUE(pumpUntil("the hang-up seen", [&] {
        return f.logged("Manual disconnect, skipping auto reconnect");
    })) << f.allLogs();
    f.advance(kLongAfter);
    EXPECT_TRUE(f.attempts.empty());
    EXPECT_TRUE(f.manager->isAutoReconnectSuppressed());
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    EXPECT_FALSE(f.manager->isAutoReconnectSuppressed());
    f.manager->close(true);
}

// A link's error can be reported while the link still shows itself open (a
// serial port's, before the port has closed): taken for the end of a
// replaced link, it must not undo the suppression.
TEST(ConnectionManager, AnEarlyErrorReportKeepsTheSuppression)
{
    Fixture f;
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    ASSERT_TRUE(machine.waitFor(
        [&](const fakemachine::FakeMachineCore&) { return machine.acceptedClients() == 1; }));
    f.manager->suppressAutoReconnect();
    f.manager->onStreamError(QStringLiteral("Inappropriate ioctl for device"));
    ASSERT_TRUE(f.logged("a replaced link, the current one stays open")) << f.allLogs();
    machine.closeLink();
    ASSERT_TRUE(pumpUntil("the hang-up seen", [&] {
        return f.logged("Auto reconnect suppressed, skipping auto reconnect") ||
               f.logged("triggering reconnect");
    })) << f.allLogs();
    f.advance(kLongAfter);
    EXPECT_TRUE(f.attempts.empty()) << f.allLogs();
    EXPECT_FALSE(f.manager->isConnected());
    EXPECT_TRUE(f.manager->isAutoReconnectSuppressed());
}

TEST(ConnectionManager, ARemovedDeviceEndsTheConnectionWithoutReconnecting)
{
    {
        Fixture f;
        FakeMachine machine;
        ASSERT_TRUE(machine.startPty());
        ASSERT_TRUE(f.manager->open(ConnectionType::SerialPort, machine.ptyPath()));
        machine.closeLink(); // the pseudo terminal's master goes
        ASSERT_TRUE(pumpUntil("the device removed",
                              [&] { return !f.states.empty() && f.states.back() == 10; }));
        f.advance(kLongAfter);
        EXPECT_TRUE(f.attempts.empty());
        EXPECT_EQ(f.manager->getConnectAddress(), "");
        EXPECT_FALSE(f.manager->isConnected());
    }
    {
        Fixture f;
        const int device = f.usb.plugMachine();
        const std::string id = UsbBusScope::idOf(1, 1);
        ASSERT_TRUE(f.manager->open(ConnectionType::USB, id));
        EXPECT_EQ(f.manager->connectedUsbDeviceSnapshot().deviceId().toStdString(), id);
        f.usb.fake.bus.unplug(device);
        ASSERT_TRUE(pumpUntil("the device removed",
                              [&] { return !f.states.empty() && f.states.back() == 10; }));
        f.advance(kLongAfter);
        EXPECT_TRUE(f.attempts.empty());
        EXPECT_FALSE(f.manager->isConnected());
        EXPECT_TRUE(f.manager->connectedUsbDeviceSnapshot().deviceId().isEmpty());
        EXPECT_EQ(f.manager->getConnectAddress(), "");
        EXPECT_TRUE(f.logged("Device removed, disconnecting: USB transfer reported no device"));
    }
}

TEST(ConnectionManager, ClosingTwiceEmitsOnce)
{
    Fixture f;
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    QSignalSpy disconnected(f.manager.get(), &ConnectionManager::disconnected);
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    f.manager->close(true);
    // The stream's own closed signal arrives too.
    ASSERT_TRUE(pumpUntil("the stream's own report of the close",
                          [&] { return f.logged("Manual disconnect, skipping auto reconnect"); }));
    const int afterFirst = disconnected.count();
    EXPECT_GE(afterFirst, 1);
    f.logs.clear();
    f.manager->close(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnected.count(), afterFirst);
    EXPECT_TRUE(f.logged("ConnectionManager::close: already closed"));
    EXPECT_FALSE(f.manager->isHeartbeatActive());
}

TEST(ConnectionManager, ConnectionAddressOfADiscoveredDevice)
{
    struct Case
    {
        const char* what;
        int type;
        std::string ip;
        int port;
        std::string address;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"network machine", 1, "192.168.1.20", 2222, "ignored", "192.168.1.20:2222"},
        {"network, port 0", 1, "192.168.1.20", 0, "192.168.1.20:0", ""},
        {"network, no ip", 1, "", 2222, "x", ""},
        {"usb", 0, "", 0, "USB_303a_4002_1_1_0_SN1", "USB_303a_4002_1_1_0_SN1"},
        {"serial", 2, "", 0, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        // The controller does not open a Bluetooth peripheral by address.
        {"bluetooth", 3, "", 0, "AA:BB", ""},
        {"unknown kind", 7, "1.2.3.4", 1, "x", ""},
    };
    Fixture f;
    for (const Case& c : cases) {
        DiscoveredDevice device;
        device.id = "id";
        device.type = ConnectionType(c.type);
        device.ipAddress = c.ip;
        device.port = c.port;
        device.address = c.address;
        EXPECT_EQ(f.manager->buildConnectionAddress(device), c.expected) << c.what;
    }

    DiscoveredDevice device; // the record's defaults: no device, USB, online, not busy
    EXPECT_TRUE(device.id.empty());
    EXPECT_EQ(device.type, ConnectionType::USB);
    EXPECT_TRUE(device.isOnline);
    EXPECT_FALSE(device.isBusy);
    EXPECT_FALSE(f.manager->connectToDevice(device));
    EXPECT_TRUE(f.logged("Invalid device: empty ID"));
    device.id = "NETWORK-192.168.1.20-0";
    device.name = "Lisko";
    device.type = ConnectionType::WiFi;
    device.ipAddress = "192.168.1.20";
    EXPECT_FALSE(f.manager->connectToDevice(device));
    EXPECT_TRUE(f.logged("Connecting to device: Lisko [NETWORK-192.168.1.20-0]"));
    EXPECT_TRUE(f.logged("Cannot determine connection address for device"));
    EXPECT_TRUE(f.states.empty()); // nothing was opened
}

// A USB entry without a device path is reached by its ids and serial
// number, the same address the controller names for it.
TEST(ConnectionManager, AUsbEntryWithoutPathOpensByItsIdsOnTheBus)
{
    Fixture f;
    f.usb.plugMachine(1, 1, "SN1");
    DiscoveredDevice device;
    device.id = "usb-sn1";
    device.type = ConnectionType::USB;
    device.vendorId = 0x303A;
    device.productId = 0x4002;
    device.serialNumber = "SN1";
    EXPECT_EQ(f.manager->buildConnectionAddress(device), "0x303a:0x4002:SN1");
    ASSERT_TRUE(f.manager->connectToDevice(device));
    EXPECT_TRUE(f.manager->isConnected());
    EXPECT_EQ(f.manager->currentConnectionType(), ConnectionType::USB);

    DiscoveredDevice noIds = device;
    noIds.vendorId = 0;
    noIds.productId = 0;
    EXPECT_EQ(f.manager->buildConnectionAddress(noIds), "");
}

TEST(ConnectionManager, WaitForAckSubstringFindsANeedleSplitOverTwoChunks)
{
    Fixture f;
    const int device = f.usb.plugMachine();
    ASSERT_TRUE(f.manager->open(ConnectionType::USB, UsbBusScope::idOf(1, 1)));
    auto arrive = [&](const char* text) {
        usbtest::FakeOutcome outcome;
        outcome.data = QByteArray(text);
        f.usb.fake.bus.queueOutcome(device, 0x81, outcome);
    };
    // Both chunks come while the wait runs: the first from the wait's own
    // event loop, the second once the first has been seen.
    int chunks = 0;
    QObject::connect(f.manager.get(), &ConnectionManager::sigDataReceived, &f.context, [&] {
        if (++chunks == 1)
            arrive("K, go");
    });
    QTimer::singleShot(0, &f.context, [&] { arrive("ready: O"); });
    EXPECT_TRUE(f.manager->waitForAckSubstring("OK", int(testwait::kLimit.count())));
    EXPECT_EQ(chunks, 2);

    // Data that came before the wait does not count.
    arrive("DONE");
    ASSERT_TRUE(pumpUntil("the third chunk", [&] { return chunks == 3; }));
    EXPECT_FALSE(f.manager->waitForAckSubstring("DONE", 150));
    f.manager->close(true);
}

TEST(ConnectionManager, RefusedTransferStartsLeaveNoFlagAndKeepTheHeartbeat)
{
    Fixture f;
    QTemporaryDir dir;
    const QString file = dir.filePath("job.nc");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("G0 X0\n");
    }

    // A Bluetooth-type link runs over the serial stream, but carries no transfer.
    FakeMachine serial;
    ASSERT_TRUE(serial.startPty());
    ASSERT_TRUE(f.manager->open(ConnectionType::BlueTooth, serial.ptyPath()));
    EXPECT_TRUE(f.manager->isConnected());
    EXPECT_TRUE(f.manager->receive().empty());
    EXPECT_FALSE(f.manager->waitingForReceive());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(f.manager->uploadFiles(file, "/sd/jobs/job.nc"));
        EXPECT_FALSE(f.manager->uploadFiles(QByteArray("G0"), "/sd/jobs/job.nc"));
        EXPECT_FALSE(f.manager->downloadFile("/sd/jobs/job.nc", file, ""));
    }
    EXPECT_TRUE(f.logged("Cannot upload: file transfer is not supported over this connection"));
    EXPECT_FALSE(f.logged("Another file"));
    EXPECT_TRUE(f.manager->isHeartbeatActive());
    EXPECT_FALSE(f.manager->isTransferring());
    f.manager->close(true);

    // A folder passes the existence check; the transfer manager refuses it.
    FakeMachine machine;
    ASSERT_TRUE(machine.startTcp());
    ASSERT_TRUE(f.manager->open(ConnectionType::WiFi, tcpAddress(machine)));
    f.logs.clear();
    EXPECT_FALSE(f.manager->uploadFiles(dir.path(), "/sd/jobs/folder"));
    EXPECT_FALSE(f.manager->uploadFiles(dir.path(), "/sd/jobs/folder"));
    EXPECT_FALSE(f.logged("Another file transfer is in progress"));
    EXPECT_TRUE(f.manager->isHeartbeatActive());
    // A bad machine path is refused the same way.
    EXPECT_FALSE(f.manager->downloadFile("/sd/jobs/a\nb.nc", dir.filePath("a.nc"), ""));
    EXPECT_FALSE(f.manager->downloadFile("/sd/jobs/a\nb.nc", dir.filePath("a.nc"), ""));
    EXPECT_FALSE(f.logged("Another file download is in progress"));
    EXPECT_TRUE(f.manager->isHeartbeatActive());
    f.manager->close(true);
}

TEST(ConnectionManager, AnUploadOverUsbRunsThroughTheTransferManager)
{
    Fixture f;
    const int device = f.usb.plugMachine();
    fakemachine::FakeUsbMachine machine(f.usb.fake.bus, device);
    ASSERT_TRUE(f.manager->open(ConnectionType::USB, UsbBusScope::idOf(1, 1)));
    QTemporaryDir dir;
    const QString file = dir.filePath("part.nc");
    const fakemachine::Bytes content = link_test::patternBytes(2 * 8192 + 77, 3);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(content.data()), qint64(content.size()));
    }
    QSignalSpy finished(f.manager.get(), &ConnectionManager::sigTransferFinished);
    ASSERT_TRUE(f.manager->uploadFiles(file, "/sd/jobs/part.nc"));
    EXPECT_FALSE(f.manager->isHeartbeatActive());
    EXPECT_FALSE(f.manager->uploadFiles(file, "/sd/jobs/other.nc")); // one at a time
    EXPECT_TRUE(f.logged("Another file transfer is in progress"));
    ASSERT_TRUE(pumpUntil("the end of the upload", [&] { return finished.count() > 0; }));
    EXPECT_EQ(finished.at(0).at(0).value<TransState>(), UploadSuccess);
    EXPECT_TRUE(f.manager->isHeartbeatActive());
    const auto verdicts = machine.verdicts();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts[0].md5Match);
    EXPECT_EQ(verdicts[0].hostMd5, fakemachine::md5Hex(content));
    f.manager->close(true);
    f.manager.reset();
    machine.stop();
}

// The machine controller over a scripted connection: addresses, command
// refusal and echo, the console relay, the spindle warning, connection life
// and the initial sequence's failures.
#include "machine/control/MachineControlMetaTypes.h"
#include "machine/discovery/UsbPresenceService.h"
#include "machine/protocol/StateMachineManager.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/machine/support/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace controller_test;

// The base supplies the controller, the scripted link it talks through and a home of its own.
// Tests play the machine's part in two ways: they change the link's state, or call the
// controller's handlers directly with what a real link would have reported.
class MachineControllerTest : public ::testing::Test, protected ScriptedController
{
protected:
    MachineController& c() { return *controller; }
    // Connects the scripted link without the polls and the sequence.
    void linkUp() { link->setConnected(true); }
    // Hands a framed text straight to the parser without passing through the link, so what it
    // causes can be checked right after the call.
    void machineSays(uint8_t type, const std::string& text)
    {
        c().stateMachineManager()->processData(machineFrame(type, text));
    }
};

TEST(MachineControllerAddress, ByConnectionType)
{
    auto usb = [](std::string port, uint16_t vid, uint16_t pid, std::string serial) {
        DiscoveredDevice d;
        d.type = ConnectionType::USB;
        d.address = std::move(port);
        d.vendorId = vid;
        d.productId = pid;
        d.serialNumber = std::move(serial);
        return d;
    };
    auto wifi = [](std::string ip, int port) {
        DiscoveredDevice d;
        d.type = ConnectionType::WiFi;
        d.ipAddress = std::move(ip);
        d.port = port;
        return d;
    };
    DiscoveredDevice serial;
    serial.type = ConnectionType::SerialPort;
    serial.address = "/dev/ttyUSB0";
    // Keeps a valid IP address and port under the Bluetooth type, to show that the type decides:
    // the result is empty all the same.
    DiscoveredDevice ble = wifi("192.168.1.5", 2222);
    ble.type = ConnectionType::BlueTooth;

    // For USB a given port name wins. Without one the address is built from the ids as four
    // lower-case hex digits, so 0x00C3 becomes 0x00c3, with the serial number added if there is
    // one. A vendor id of 0 gives no address.
    const std::vector<std::pair<DiscoveredDevice, std::string>> cases = {
        {usb("", 0x1A2B, 0x00C3, "A1"), "0x1a2b:0x00c3:A1"},
        {usb("", 0x1A2B, 0x00C3, ""), "0x1a2b:0x00c3"},
        {usb("", 0, 0x00C3, "A1"), ""},
        {usb("USB_303A_4002_x", 0x1A2B, 0x00C3, "A1"), "USB_303A_4002_x"},
        {wifi("192.168.1.5", 2222), "192.168.1.5:2222"},
        {wifi("192.168.1.5", 0), ""},
        {wifi("", 2222), ""},
        {serial, "/dev/ttyUSB0"},
        {ble, ""},
    };
    for (const auto& [device, address] : cases)
        EXPECT_EQ(MachineController::getConnectionAddress(device), address) << address;
}

// A link's kind crosses threads in queued signals (the device list, the
// presence services), so it is registered with the rest.
TEST(MachineMetaTypes, ConnectionTypeIsRegisteredAndCarriedByAVariant)
{
    registerMachineMetaTypes();
    // Looks the type up by its name, which is how queued connections find an argument's type; 0
    // means the name is unknown.
    EXPECT_NE(QMetaType::type("ConnectionType"), 0);
    const QVariant carried = QVariant::fromValue(ConnectionType::SerialPort);
    EXPECT_EQ(carried.value<ConnectionType>(), ConnectionType::SerialPort);
}

TEST_F(MachineControllerTest, CommandsAreRefusedWithoutLinkOrTextAndEchoedUnlessQuiet)
{
    link_test::LogCapture log;
    ConsoleRecorder console(c());
    EXPECT_FALSE(c().executeCommand("G0 X1", false)); // closed
    linkUp();
    // Empty text is refused with the link up and logs the same "Not connected to machine" line,
    // which is why that text is counted twice below.
    EXPECT_FALSE(c().executeCommand("", false));
    EXPECT_EQ(log.count("[WARN]"), 2u);
    EXPECT_EQ(log.count("Not connected to machine"), 2u);
    EXPECT_TRUE(link->frames().empty());

    EXPECT_TRUE(c().executeCommand("G0 X1", false));
    // The second argument is the quiet flag: this command is sent like the one before it but does
    // not appear on the console.
    EXPECT_TRUE(c().executeCommand("G0 X2", true));
    EXPECT_EQ(link->payloads(0xA2), (std::vector<std::string>{"G0 X1", "G0 X2"}));
    EXPECT_EQ(console.lines, (std::vector<std::pair<QString, MdiLogType>>{{"G0 X1", MdiPlain}}));
}

TEST_F(MachineControllerTest, WifiPasswordIsMaskedOnTheConsoleAndSentInFull)
{
    link_test::LogCapture log;
    ConsoleRecorder console(c());
    linkUp();
    c().executeCommand("wlan Home s3cret -e", false);
    // From here sends fail. The second attempt leaves no frame, so the count stays at 1, and it
    // has to mask the password in its error line too.
    link->with([](ScriptedConnection::State& s) { s.sendResult = false; });
    c().executeCommand("wlan Home s3cret -e", false);
    EXPECT_EQ(link->count(0xA2, "wlan Home s3cret -e"), 1);
    EXPECT_TRUE(console.has("wlan Home ****** -e", MdiPlain));
    EXPECT_TRUE(console.has("wlan Home ****** -e send error: Send operation failed", MdiError));
    EXPECT_FALSE(console.mentions("s3cret"));
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST_F(MachineControllerTest, InformationReportsOnTheConsole)
{
    ConsoleRecorder console(c());
    QSignalSpy probeDone(&c(), &MachineController::sig3DProbeDoneATC);
    const std::vector<std::pair<std::string, int>> cases = {
        // text, console kind or -1 when hidden
        {"Done ATC", MdiInfo},         {"ftype = lz", -1},         {"model = OV1, 3, 0", -1},
        {"sys-time-data = 1,2,3", -1}, {"Time synced", -1},        {"#debug", -1},
        {"STA param[4] = 1", -1},      {"ERROR: limit", MdiError}, {"Alarm raised", MdiError},
        {"probe ok", MdiInfo},
    };
    for (const auto& [text, kind] : cases)
        machineSays(PacketProcessor::NormalInfo, text);
    // The length is given because building from the literal alone would stop at the zero byte: 3
    // characters, the zero and 4 more make 8.
    machineSays(PacketProcessor::NormalInfo,
                std::string("cut\0here", 8)); // shown up to the zero byte

    // Built from the visible rows in table order and compared as a whole, so a hidden text that
    // shows up fails the test just as a missing one does.
    std::vector<std::pair<QString, MdiLogType>> expected;
    for (const auto& [text, kind] : cases)
        if (kind >= 0)
            expected.emplace_back(QString::fromStdString(text), MdiLogType(kind));
    expected.emplace_back("cut", MdiInfo);
    EXPECT_EQ(console.lines, expected);
    // "Done ATC" does two things: it is shown as a line and it raises this signal, once.
    EXPECT_EQ(probeDone.count(), 1);
}

TEST_F(MachineControllerTest, OneSpindleWarningAndQuietAfterDismissal)
{
    QSignalSpy warnings(&c(), &MachineController::sigSpindleWarning);
    // Microseconds on the steady clock, the form in which onSpindleOverheated() takes the time of
    // a report. Passing the time in lets the test jump ten minutes ahead without waiting.
    const auto nowUs = [] {
        return qlonglong(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
    };
    c().onSpindleOverheated(nowUs()); // closed link: nothing
    EXPECT_EQ(warnings.count(), 0);
    linkUp();
    c().onSpindleOverheated(nowUs());
    c().onSpindleOverheated(nowUs());
    EXPECT_EQ(warnings.count(), 1);

    // The quiet time is 600 s from the dismissal, on the steady clock: read
    // before and after it, however long the call took.
    const qlonglong beforeDismissal = nowUs();
    c().dismissSpindleWarning();
    const qlonglong afterDismissal = nowUs();
    // Nanoseconds to microseconds, rounded up: 1500 ns becomes 2 µs. Rounding down could place the
    // 600 s report below just before the real end of the quiet time.
    const qlonglong quietUntilUs = (c().spindleWarningQuietUntilNs() + 999) / 1000;
    const qlonglong dismissedUs = quietUntilUs - 600LL * 1000000;
    EXPECT_GE(dismissedUs, beforeDismissal);
    // The 1 µs allows for that rounding up, while nowUs() rounds down.
    EXPECT_LE(dismissedUs, afterDismissal + 1);
    // 599 s after the dismissal is still quiet; the report at exactly 600 s warns again, so the
    // end of the quiet time is not part of it.
    c().onSpindleOverheated(dismissedUs + 599LL * 1000000);
    EXPECT_EQ(warnings.count(), 1);
    c().onSpindleOverheated(dismissedUs + 600LL * 1000000);
    EXPECT_EQ(warnings.count(), 2);

    // After a disconnection, reports older than it raise none.
    const qlonglong before = nowUs();
    c().onDisconnected();
    linkUp();
    // The link is up again, but this report's time lies before the disconnection, so it belongs to
    // the old connection.
    c().onSpindleOverheated(before);
    EXPECT_EQ(warnings.count(), 2);
}

TEST_F(MachineControllerTest, OpenWhileConnectedClosesTheOldConnectionAsTheUsers)
{
    ASSERT_TRUE(c().open(ConnectionType::WiFi, "127.0.0.1:1"));
    EXPECT_TRUE(c().ioThreadRunning());
    ASSERT_TRUE(c().open(ConnectionType::WiFi, "127.0.0.1:2"));
    // One close was recorded, from the second open(). Its flag is true, the value close(true)
    // passes below for a close the user asked for.
    EXPECT_EQ(link->with([](ScriptedConnection::State& s) { return s.closes; }),
              std::vector<bool>{true});
    EXPECT_EQ(link->with([](ScriptedConnection::State& s) { return s.openedAddress; }),
              "127.0.0.1:2");
    c().close(true);
    EXPECT_FALSE(c().ioThreadRunning());
    EXPECT_FALSE(c().isConnected());
}

TEST_F(MachineControllerTest, RefusedConnectionsStartNothing)
{
    link->with([](ScriptedConnection::State& s) { s.openResult = false; });
    EXPECT_FALSE(c().open(ConnectionType::WiFi, "127.0.0.1:1"));
    EXPECT_FALSE(c().connectDevice("nobody")); // the registry is empty
    EXPECT_FALSE(c().connectToDevice(DiscoveredDevice{}));
    DiscoveredDevice ble;
    ble.id = "b1";
    ble.type = ConnectionType::BlueTooth;
    // Lets the link open again, so the refusal that follows comes from the missing address and not
    // from the link.
    link->with([](ScriptedConnection::State& s) { s.openResult = true; });
    EXPECT_FALSE(c().connectToDevice(ble)); // no address for Bluetooth
    EXPECT_FALSE(c().ioThreadRunning());
    EXPECT_TRUE(link->frames().empty());
}

TEST_F(MachineControllerTest, ConnectionErrorsReachTheConsole)
{
    ConsoleRecorder console(c());
    QSignalSpy errors(&c(), &MachineController::errorOccurred);
    c().onConnectionError("refused");
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(console.has("Connection Failed: refused", MdiError));
}

// ---- initial sequence failures ----------------------------------------------

TEST_F(MachineControllerTest, FirstStatusTimesOutWhenNoUsableReportComes)
{
    SequenceRecorder sequence(c());
    ConsoleRecorder console(c());
    // Has to be set before the sequence starts its wait; it also keeps the test short.
    c().setInitialStatusTimeoutMs(300);
    linkUp();
    c().syncConfigTimeVersion();
    c().syncConfigTimeVersion(); // while waiting: changes nothing
    // The second call joined the wait in progress: one status poll went out, not two.
    EXPECT_EQ(link->count(0xA1, "?"), 1);
    // A report without a model code does not end the wait.
    CNCStateManager::getInstance().parseStatusReport("<Idle|MPos:0,0,0>");
    ASSERT_TRUE(pumpUntil("the sequence's result", [&] { return !sequence.results.empty(); }));
    // One more turn of the event loop, so that a second result, if one were queued, would show in
    // the comparison.
    QCoreApplication::processEvents();
    const QString text = "Timed out while waiting for machine status.";
    EXPECT_EQ(sequence.results, (std::vector<std::pair<bool, QString>>{{false, text}}));
    EXPECT_TRUE(console.has(text, MdiError));
    EXPECT_TRUE(link->with([](ScriptedConnection::State& s) { return s.downloads.empty(); }));
}

TEST_F(MachineControllerTest, SequenceFailuresEndWithOneResult)
{
    struct Case
    {
        const char* name;
        bool downloadStarts;
        TransState state;
        bool writeConfig;
        QString result;
    };
    // In the first row no transfer begins, so its state is not used. A busy machine gives a fixed
    // text, a failed transfer passes on the text it came with, and the last row succeeds but
    // leaves no file to parse.
    const std::vector<Case> cases = {
        {"refused", false, DownloadSuccess, false, "Failed to start config download."},
        {"busy", true, DownloadAlarm, false, "RECV_MACHINE_Transferring"},
        {"failed", true, DownloadFailed, false, "no blocks"},
        {"unreadable copy", true, DownloadSuccess, false, "Failed to parse config file."},
    };
    linkUp();
    // The rows share one controller, so each failure must also leave it ready to start the
    // sequence again.
    for (const Case& k : cases) {
        SequenceRecorder sequence(c());
        link->with([&](ScriptedConnection::State& s) {
            s.downloadResult = k.downloadStarts;
            s.downloads.clear();
        });
        // Removes any local copy, so the last row's success finds nothing to read.
        QFile::remove(home.appDataFile("ControllerConfig.txt"));
        c().syncConfigTimeVersion();
        // With the C field present, this report ends the wait for the first status and moves the
        // sequence on to the config download.
        CNCStateManager::getInstance().parseStatusReport("<Idle|MPos:0,0,0|C:3,0,0,0>");
        if (k.downloadStarts) {
            ASSERT_EQ(
                link->with([](ScriptedConnection::State& s) { return s.downloads; }),
                (std::vector<std::pair<std::string, std::string>>{
                    {"/sd/config.txt", home.appDataFile("ControllerConfig.txt").toStdString()}}))
                << k.name;
            // Stands in for the link's report of the transfer's end, since the scripted link moves
            // no file.
            c().onConnectionTransferFinished(k.state, "no blocks", false);
        }
        // Waits longer than the timed steps take, so a step left armed after a failure would have
        // run and shown itself by now.
        ASSERT_TRUE(pumpPastInitSteps()); // no timed step was armed
        EXPECT_EQ(sequence.results, (std::vector<std::pair<bool, QString>>{{false, k.result}}))
            << k.name;
        EXPECT_FALSE(c().initRunning()) << k.name;
    }
}

TEST_F(MachineControllerTest, DisconnectionDuringTheTimedStepsEndsTheSequenceOnce)
{
    SequenceRecorder sequence(c());
    linkUp();
    c().syncConfigTimeVersion();
    CNCStateManager::getInstance().parseStatusReport("<Idle|MPos:0,0,0|C:3,0,0,0>");
    // Plays the downloaded file. It must be there before the transfer is reported as finished, as
    // the sequence parses it then.
    ASSERT_TRUE(writeFile(home.appDataFile("ControllerConfig.txt"), "a = 1\n"));
    c().onConnectionTransferFinished(DownloadSuccess, "", false);
    ASSERT_TRUE(pumpUntil("the version step", [&] { return link->count(0xA2, "version") == 1; }));
    // Drops the link after the version step and before the serial number and file type are asked
    // for; false marks it as not the user's doing.
    link->close(false);
    linkUp(); // a link back at once still gets none of the remaining steps
    // Gives the remaining steps time to fire if the disconnection had not cancelled them, which is
    // what the two zero counts below rely on.
    ASSERT_TRUE(pumpPastInitSteps());
    EXPECT_EQ(sequence.results, (std::vector<std::pair<bool, QString>>{
                                    {false, "Disconnected during initialization."}}));
    EXPECT_EQ(link->count(0xA2, "sn-get"), 0);
    EXPECT_EQ(link->count(0xA2, "ftype"), 0);

    link->setConnected(false);
    // Without a link the retry reports through the same result signal, adding a second entry, so
    // the last one is compared.
    c().retryInitialization();
    EXPECT_EQ(sequence.results.back(),
              std::make_pair(false, QString("Cannot retry: Not connected.")));
}

} // namespace

namespace {

// However many controllers the program makes, the bus is watched by one
// presence service, the program's.
TEST(UsbPresenceShared, EveryMachineControllerHoldsTheProgramsOneService)
{
    controller_test::ScriptedController first;
    controller_test::ScriptedController second;
    // Checked first, because two null pointers would also compare equal.
    ASSERT_NE(first.controller->usbPresenceService(), nullptr);
    EXPECT_EQ(first.controller->usbPresenceService(), second.controller->usbPresenceService());
    EXPECT_EQ(first.controller->usbPresenceService(), UsbPresenceService::shared().get());
}

} // namespace

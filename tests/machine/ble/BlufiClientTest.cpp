// The BluFi client over the scripted stack and the fake machine: its own
// scan, connecting and its failures, notification delivery across aborts
// and resets, closing, and whole provisioning runs with the fault plan.
#include "machine/ble/BlufiFrames.h"
#include "machine/protocol/ThreadCallRelay.h"
#include "tests/machine/ble/BleTestRig.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using ble_test::ChannelCapture;
using ble_test::LoggedClient;
using ble_test::Rig;

// The machine's address as a QString, the type that connectToDevice takes and deviceFound hands
// back.
const QString kAddress = QString::fromLatin1(ble_test::kMachineAddress);

// Builds a plain, unchecked state frame: type 0x3D, control 0x00, the sequence, length 3, then op
// mode 1, the station state and a 0. stateFrame(0, 2) gives 3D 00 00 03 01 02 00, which the client
// reads as staConn 2.
QByteArray stateFrame(uint8_t sequence, int staConn)
{
    QByteArray frame;
    // The sequence is cast to int because a braced list in a range-for needs one element type; a
    // uint8_t among the ints would not compile.
    for (int b : {0x3D, 0x00, static_cast<int>(sequence), 3, 1, staConn, 0})
        frame.append(static_cast<char>(b));
    return frame;
}

// Runs the slot by name on the calling thread and returns once it is through, so a test can check
// its log lines and counters on the next line. What the connect schedules, such as the
// negotiation, still waits for the event loop.
void connectDirect(BlufiClient& client)
{
    QMetaObject::invokeMethod(&client, "connectToDevice", Qt::DirectConnection,
                              Q_ARG(QString, kAddress));
}

// Three peripherals advertise: the rig's machine, one without a name and one with a foreign name.
// Only the machine may come out as found.
TEST(BlufiClient, OwnScanStoresOnlyMachinesAndReportsANameThatArrivesLate)
{
    Rig rig;
    auto nameless = rig.stack->makePeripheral("C4:DE:E2:00:00:02", "");
    auto stranger = rig.stack->makePeripheral("C4:DE:E2:00:00:03", "Speaker");
    rig.adapter->advertise(nameless);
    rig.adapter->advertise(stranger);
    LoggedClient logged;
    QSignalSpy found(&logged.client, &BlufiClient::deviceFound);
    QSignalSpy updated(&logged.client, &BlufiClient::deviceUpdated);
    logged.client.startBleScan();
    ASSERT_TRUE(
        testwait::pumpUntil("scan started", [&] { return logged.count("Scan started.") == 1; }));
    rig.stack->settle();
    ASSERT_TRUE(testwait::pumpUntil("machine found", [&] { return found.count() == 1; }));
    // Each spy entry holds one emission's arguments in signal order: name, address, signal
    // strength.
    EXPECT_EQ(logged.count("Adapter Found: hci0"), 1);
    EXPECT_EQ(found.at(0).at(0).toString(), QStringLiteral("Orvik_Test"));
    EXPECT_EQ(found.at(0).at(1).toString(), kAddress);
    EXPECT_EQ(found.at(0).at(2).toInt(), -48);

    // The same name again: nothing. A stranger is never stored, so even its
    // later machine-like name comes as a first find.
    rig.adapter->advertise(rig.machine);
    // The name changes before the next advertisement, so the scan meets a known address with a new
    // name.
    stranger->setName("Orvik_Late");
    rig.adapter->advertise(stranger);
    rig.stack->settle();
    ASSERT_TRUE(testwait::pumpUntil("late find", [&] { return found.count() == 2; }));
    EXPECT_EQ(found.at(1).at(0).toString(), QStringLiteral("Orvik_Late"));
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(found.count(), 2);

    // An address only this scan saw is not in the scanner's cache.
    connectDirect(logged.client);
    // The refusal is reported like a failed connect: one log line and one disconnected signal,
    // with no connect call on the peripheral. cacheMachine() was not called in this test, which is
    // what the tests that do connect rely on.
    EXPECT_EQ(logged.count("Error: Device address not found in scan cache!"), 1);
    EXPECT_EQ(logged.downs, 1);
    EXPECT_EQ(rig.machine->connectCalls(), 0);

    // Stopping is confirmed by a log line that is waited for on the event loop, just as the start
    // was.
    logged.client.stopBleScan();
    ASSERT_TRUE(
        testwait::pumpUntil("scan stopped", [&] { return logged.count("Scan stopped.") == 1; }));
}

TEST(BlufiClient, OwnScanWithoutAdapterOrSwitchedOff)
{
    {
        // A backend with no adapter at all, installed in place of a Rig. The block ends before the
        // Rig below is made, so this client and this installation are gone by then.
        auto stack = std::make_shared<FakeBleBackend>();
        FakeBleBackend::Install install{stack};
        machine_test::ensureCoreApplication();
        LoggedClient logged;
        logged.client.startBleScan();
        // The whole log is compared without pumping: both lines must be there when startBleScan()
        // returns, in this order and with nothing else.
        EXPECT_EQ(logged.lines,
                  QStringList({"Error: No Bluetooth adapters found.", "Init failed."}));
    }
    Rig rig;
    // Here an adapter exists but Bluetooth is off, which is a different answer from having no
    // adapter, and the adapter must not be asked to scan.
    rig.stack->setEnabled(false);
    LoggedClient logged;
    logged.client.startBleScan();
    EXPECT_EQ(logged.count("Bluetooth Device Is Not Enabled."), 1);
    EXPECT_EQ(rig.adapter->scanStarts(), 0);
}

// Whatever step fails, the client must log one line for it, signal disconnected exactly once and
// leave no link behind.
TEST(BlufiClient, ConnectFailuresEndWithDisconnected)
{
    using Outcome = FakeBlePeripheral::Outcome;
    // The first two rows fail in the connect itself, by an exception whose text is added to the
    // line or by a plain refusal without one. In the third the link comes up and the subscription
    // throws, so the check for no link shows that the client drops a connection it had already
    // made.
    const struct
    {
        const char* what;
        Outcome connect;
        Outcome notify;
        const char* line;
    } cases[] = {
        {"throwing connect", Outcome::Throws, Outcome::Done,
         "Bluetooth Connection Failed: Connection refused by peer."},
        {"refused connect", Outcome::Refused, Outcome::Done, "Bluetooth Connection Failed."},
        {"subscription", Outcome::Done, Outcome::Throws,
         "Subscribe Failed: Descriptor write failed."},
    };
    for (const auto& c : cases) {
        // A new rig for each row, so outcomes and counters of one case do not reach the next.
        Rig rig;
        ASSERT_TRUE(rig.cacheMachine());
        rig.machine->setConnectOutcome(c.connect);
        rig.machine->setNotifyOutcome(c.notify);
        LoggedClient logged;
        connectDirect(logged.client);
        EXPECT_EQ(logged.count(QString::fromUtf8(c.line)), 1) << c.what;
        EXPECT_EQ(logged.downs, 1) << c.what;
        EXPECT_FALSE(rig.machine->is_connected()) << c.what;
        EXPECT_EQ(logged.count("Connecting to Bluetooth device: " + kAddress), 1) << c.what;
    }
}

// Notifications belong to the session their callback was made in. The frame that must get through
// carries station state 2 and the later ones that must be dropped carry 3, so a value that stays
// at 2 shows that none of them slipped in.
TEST(BlufiClient, NotificationsAfterAbortOrAnOlderSessionAreDropped)
{
    Rig rig;
    ASSERT_TRUE(rig.cacheMachine());
    LoggedClient logged;
    connectDirect(logged.client);
    ASSERT_EQ(logged.ups, 1);
    // The negotiation (scheduled by the connect) runs and the machine answers.
    ASSERT_TRUE(testwait::pumpUntil("negotiated", [&] { return logged.negotiated == 1; }));

    // A reset starts a new session; the old callback's deliveries are dropped.
    logged.client.resetForConnection();
    // The send must succeed: it shows that the machine still has a subscriber, so the empty state
    // below is the client's doing and not a frame that was never delivered.
    ASSERT_TRUE(rig.machine->sendNotification(blufi::kNotifyUuid, stateFrame(0, 2).toStdString()));
    // Something that must not happen cannot be waited for, so the stack is settled and the event
    // loop run once, giving a wrongly accepted frame its chance to arrive before the check.
    rig.stack->settle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(logged.client.getWifiState().isEmpty());

    // A callback of the new session delivers.
    logged.client.resetForConnection();
    // Subscribing again replaces the first callback with one made after the reset. The frame is
    // numbered 0 because the reset also restarts the expected sequence.
    rig.machine->notify(blufi::kServiceUuid, blufi::kNotifyUuid,
                        logged.client.createNotificationCallback());
    ASSERT_TRUE(rig.machine->sendNotification(blufi::kNotifyUuid, stateFrame(0, 2).toStdString()));
    ASSERT_TRUE(testwait::pumpUntil("state delivered",
                                    [&] { return !logged.client.getWifiState().isEmpty(); }));
    EXPECT_EQ(logged.client.getWifiState().value("staConn").toInt(), 2);

    // After abort nothing reaches the parser, not even what was already posted.
    ASSERT_TRUE(rig.machine->sendNotification(blufi::kNotifyUuid, stateFrame(1, 3).toStdString()));
    // Settling without running the event loop leaves frame 1 posted but not yet handled when
    // abort() comes. Processing events here would let it through and turn staConn into 3.
    rig.stack->settle();
    logged.client.abort();
    ASSERT_TRUE(rig.machine->sendNotification(blufi::kNotifyUuid, stateFrame(2, 3).toStdString()));
    rig.stack->settle();
    QCoreApplication::processEvents();
    // Neither frame 1, posted before the abort, nor frame 2, sent after it, has replaced the
    // value.
    EXPECT_EQ(logged.client.getWifiState().value("staConn").toInt(), 2);
    // The replaced callback of the first session stays silent too.
    logged.client.resetForConnection();
    // Delivers through the callback that was replaced above. The state read afterwards is still 2,
    // which also shows that a reset keeps the last Wi-Fi state.
    EXPECT_TRUE(
        rig.machine->sendStaleNotification(blufi::kNotifyUuid, stateFrame(0, 3).toStdString()));
    rig.stack->settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(logged.client.getWifiState().value("staConn").toInt(), 2);
}

// Without a link, disconnectDevice() signals disconnected and does nothing else. With one it
// writes a close packet, unsubscribes and disconnects, and still signals only once.
TEST(BlufiClient, DisconnectWithoutALinkOnlyReportsAndTheCloseSequenceOtherwise)
{
    Rig rig;
    {
        LoggedClient never;
        never.client.disconnectDevice();
        EXPECT_EQ(never.downs, 1);
        EXPECT_TRUE(never.lines.isEmpty());
        EXPECT_TRUE(rig.machine->writes().empty());
    }
    ASSERT_TRUE(rig.cacheMachine());
    LoggedClient logged;
    connectDirect(logged.client);
    ASSERT_TRUE(testwait::pumpUntil("negotiated", [&] { return logged.negotiated == 1; }));
    // Counted after the negotiation has finished, so its frames are not mistaken for the one
    // further write that closing makes.
    const size_t before = rig.machine->writes().size();
    logged.client.disconnectDevice();
    const auto writes = rig.machine->writes();
    ASSERT_EQ(writes.size(), before + 1);
    // The close packet is a bare header: type 0x20, control 0, the sequence and length 0.
    const std::string close = writes.back().second;
    ASSERT_EQ(close.size(), 4u);
    EXPECT_EQ(static_cast<uint8_t>(close[0]), 0x20);
    EXPECT_EQ(static_cast<uint8_t>(close[1]), 0x00);
    // Read after the write, sendSequence equals the number just sent, so it holds the last number
    // used and not the next one.
    EXPECT_EQ(static_cast<uint8_t>(close[2]),
              static_cast<uint8_t>(logged.client.session().sendSequence));
    EXPECT_EQ(static_cast<uint8_t>(close[3]), 0x00);
    EXPECT_TRUE(rig.device->closeReceived());
    EXPECT_EQ(rig.machine->unsubscribeCalls(), 1);
    EXPECT_EQ(rig.machine->disconnectCalls(), 1);
    EXPECT_FALSE(rig.machine->is_connected());
    EXPECT_EQ(logged.downs, 1);

    // Failures while closing are warnings; disconnected still comes.
    ChannelCapture log;
    // A second client on the same machine, connected but not negotiated, since no events are run.
    // The close packet is attempted all the same.
    LoggedClient again;
    connectDirect(again.client);
    // The failures are set only after the connect, so that closing is the first step to meet them.
    // A failed write must not keep the client from trying to disconnect, and a failed disconnect
    // must not hold back the signal.
    rig.machine->setWriteOutcome(FakeBlePeripheral::Outcome::Throws);
    rig.machine->setDisconnectOutcome(FakeBlePeripheral::Outcome::Throws);
    again.client.disconnectDevice();
    EXPECT_EQ(again.downs, 1);
    EXPECT_TRUE(log.contains("Failed to send BluFi close packet"));
    EXPECT_TRUE(log.contains("Failed to disconnect bluetooth device"));
    // Put back before the clients and the rig are destroyed, so their teardown does not run into
    // the throwing disconnect.
    rig.machine->setDisconnectOutcome(FakeBlePeripheral::Outcome::Done);
}

// The client on the real BLE thread, driven as the Wi-Fi pages drive it.
class ThreadClient
{
public:
    explicit ThreadClient(const BlufiKeySettings& keys = blufi_test::testKeys())
    {
        // The worker's thread must be running before the client is moved to it, or its queued
        // slots would wait.
        BleWorker::instance()->ensureStarted();
        client = BlufiClient::create(keys);
        // Made before the move because moveToThread() takes children along; an object that has a
        // parent cannot be moved by itself.
        relay = new ThreadCallRelay(client);
        client->moveToThread(BleWorker::instance()->thread());
        QObject::connect(client, &BlufiClient::logMessage, &receiver,
                         [this](const QString& line) { lines << line; });
        QObject::connect(client, &BlufiClient::connected, &receiver, [this] { ++ups; });
        QObject::connect(client, &BlufiClient::disconnected, &receiver, [this] { ++downs; });
        // Adds 0 for a failed negotiation, so negotiated == 1 means one success, not one answer.
        QObject::connect(client, &BlufiClient::securityNegotiated, &receiver,
                         [this](bool ok) { negotiated += ok; });
        QObject::connect(client, &BlufiClient::wifiListReceived, &receiver,
                         [this](const QList<BlufiWifiItem>& items) {
                             // The list about to be stored is number lists.size(), counted from 0.
                             // For the first one this waits until listsSent has reached 1.
                             afterCopied(listsSent, lists.size());
                             lists << items;
                         });
        // Qt copies the queued list on the client's thread (the only one
        // that makes it, from the machine's packets) and hands the copy over
        // under its own event-queue lock, which the thread sanitizer cannot
        // see (Qt is not built with it). A direct connection made after the
        // queued one runs on that thread once the copy is made: its count,
        // read before the copy is, orders the hand-off where the tool sees
        // it.
        QObject::connect(client, &BlufiClient::wifiListReceived,
                         [this](const QList<BlufiWifiItem>&) { listsSent.fetch_add(1); });
    }
    // Waits until the client's thread has copied the `taken + 1`-th value.
    static void afterCopied(const std::atomic<int>& sent, int taken)
    {
        // With taken 0 this spins while sent is 0 and leaves at 1. It needs no time limit: the
        // emission that queued the value goes on to the direct connection, which raises the count.
        while (sent.load() <= taken)
            QThread::yieldCurrentThread();
    }
    ~ThreadClient()
    {
        // Cut first, because closing signals disconnected again and the handlers write to members
        // of this object.
        QObject::disconnect(client, nullptr, &receiver, nullptr);
        // Dropped and destroyed on its own thread before the test goes on,
        // through a relay (the client's child) whose hand-off the thread
        // sanitizer follows: what the client's end wrote there (the owner
        // sets) is then ordered before the test's next step and the exit.
        EXPECT_TRUE(relay->call([c = client] {
            // Closing comes before deletion so that the link ends in the ordinary way. The delete
            // takes the relay with it, so neither pointer may be used after this call.
            c->disconnectDevice();
            delete c;
        }));
    }
    // Queued by name, so calls run on the client's thread in the order they were posted, and a
    // result has to be waited for.
    void call(const char* slot) { QMetaObject::invokeMethod(client, slot, Qt::QueuedConnection); }
    void connectTo(const QString& address)
    {
        QMetaObject::invokeMethod(client, "connectToDevice", Qt::QueuedConnection,
                                  Q_ARG(QString, address));
    }
    void post(const QString& ssid, const QString& password)
    {
        QMetaObject::invokeMethod(client, "postStaWifiInfo", Qt::QueuedConnection,
                                  Q_ARG(QString, ssid), Q_ARG(QString, password));
    }
    bool saw(const QString& line) const { return lines.contains(line); }

    // Lives on the test's thread. As the context of the connections it makes their handlers run
    // there while the test pumps events, so lines, lists and the plain counters need no lock.
    QObject receiver;
    BlufiClient* client = nullptr;
    ThreadCallRelay* relay = nullptr;
    QStringList lines;
    int ups = 0;
    int downs = 0;
    int negotiated = 0;
    QList<QList<BlufiWifiItem>> lists;
    // The one member that both threads touch: raised on the client's thread, read on the test's.
    std::atomic<int> listsSent{0};
};

TEST(BlufiClient, AbortDuringAConnectDropsTheLinkWhenItReturns)
{
    Rig rig;
    ASSERT_TRUE(rig.cacheMachine());
    // Keeps the connect from returning, which holds the BLE thread inside it until
    // releaseConnect().
    rig.machine->holdConnect();
    ThreadClient thread;
    thread.connectTo(kAddress);
    // Without this wait the abort could come before the connect has begun, which is another case
    // than the one tested.
    ASSERT_TRUE(
        testwait::pollUntil("connect under way", [&] { return rig.machine->connectWaiting(); }));
    // Called directly and not queued: the BLE thread is stuck in the connect and would take a
    // queued call only after it returned.
    thread.client->abort();
    rig.machine->releaseConnect();
    ASSERT_TRUE(testwait::pumpUntil("disconnected", [&] { return thread.downs == 1; }));
    // The link did come up, as the one disconnect call shows, but connected was not signalled and
    // nothing was written, neither a negotiation nor a close packet.
    EXPECT_EQ(thread.ups, 0);
    EXPECT_FALSE(rig.machine->is_connected());
    EXPECT_EQ(rig.machine->disconnectCalls(), 1);
    EXPECT_TRUE(rig.machine->writes().empty());
}

TEST(BlufiClient, ProvisioningRunOnTheBleThread)
{
    ChannelCapture log;
    Rig rig;
    // The first name holds a space and a question mark, two characters that the client escapes
    // when it sends a name. Reading it back unchanged from the machine later covers that step.
    rig.device->setNetworks({{QStringLiteral("Shop Net?"), -41}, {QStringLiteral("Office"), -67}});
    ASSERT_TRUE(rig.cacheMachine());
    ThreadClient thread;
    thread.connectTo(kAddress);
    ASSERT_TRUE(testwait::pumpUntil("negotiated", [&] { return thread.negotiated == 1; }));
    EXPECT_EQ(thread.ups, 1);
    EXPECT_TRUE(rig.device->secured());
    thread.call("requestWifiScan");
    ASSERT_TRUE(testwait::pumpUntil("wifi list", [&] { return thread.lists.size() == 1; }));
    ASSERT_EQ(thread.lists[0].size(), 2);
    EXPECT_EQ(thread.lists[0][0].ssid, QStringLiteral("Shop Net?"));
    EXPECT_EQ(thread.lists[0][0].rssi, -41);
    EXPECT_EQ(thread.lists[0][1].ssid, QStringLiteral("Office"));

    const QString password = QStringLiteral("s3cr3t pass!");
    // Both calls are queued, so the settings go out before the status is asked for, and the
    // machine has them by the time its state arrives.
    thread.post(QStringLiteral("Shop Net?"), password);
    thread.call("checkWifiStatus");
    ASSERT_TRUE(
        testwait::pumpUntil("state", [&] { return !thread.client->getWifiState().isEmpty(); }));
    const QVariantMap state = thread.client->getWifiState();
    EXPECT_EQ(state.value("opMode").toInt(), 1);
    EXPECT_EQ(state.value("staConn").toInt(), 0);
    EXPECT_EQ(state.value("softAPConn").toInt(), 0);
    EXPECT_EQ(rig.device->ssid(), QStringLiteral("Shop Net?"));
    EXPECT_EQ(rig.device->password(), password);
    EXPECT_EQ(rig.device->checksumFailures(), 0);
    // Looks only for the part before the space, since the space and the exclamation mark are
    // escaped on the way out; a line with the escaped password would be found too. Both the
    // client's own log and the captured channel are searched.
    for (const QString& line : thread.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

TEST(BlufiClient, FaultPlanOfTheMachine)
{
    struct Case
    {
        const char* what;
        FakeBlufiDevice::FaultPlan plan;
        // False when the fault keeps the key exchange from finishing; then no request is made.
        bool negotiates;
        // Null when the fault has no log line to wait for; the missing negotiation and the lost
        // link are checked instead.
        const char* line;
    };
    // Each plan sets a single fault, so a line in the log can be traced to it.
    FakeBlufiDevice::FaultPlan wrongSalt;
    wrongSalt.wrongSalt = true;
    FakeBlufiDevice::FaultPlan badChecksum;
    badChecksum.badChecksum = true;
    FakeBlufiDevice::FaultPlan skip;
    skip.skipSequence = true;
    FakeBlufiDevice::FaultPlan endless;
    endless.endlessFragments = true;
    FakeBlufiDevice::FaultPlan zero;
    zero.zeroLengthEntry = true;
    FakeBlufiDevice::FaultPlan error;
    error.errorReport = true;
    FakeBlufiDevice::FaultPlan drop;
    drop.disconnect = true;
    // A wrong salt does not stop the negotiation; it shows as a failed checksum, just like a
    // damaged one. Endless fragments never complete the machine's answer, so there is no key. The
    // zero-length entry ends the list early: two networks are set and one is parsed.
    const Case cases[] = {
        {"wrong salt", wrongSalt, true, "CRC Check Failed!"},
        {"bad checksum", badChecksum, true, "CRC Check Failed!"},
        {"skipped sequence", skip, true, "Warning: seq 2 != expected 1"},
        {"endless fragments", endless, false, "Error: BluFi message longer than 64 KiB; dropped."},
        {"zero-length entry", zero, true, "Parsed 1 WiFi networks."},
        {"error report", error, true, "Blufi error data, error code: 0x07"},
        {"disconnect", drop, false, nullptr},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.device->setFaults(c.plan);
        rig.device->setNetworks({{QStringLiteral("Shop"), -40}, {QStringLiteral("Office"), -60}});
        ASSERT_TRUE(rig.cacheMachine());
        LoggedClient logged;
        connectDirect(logged.client);
        if (c.negotiates) {
            ASSERT_TRUE(testwait::pumpUntil(c.what, [&] { return logged.negotiated == 1; }))
                << c.what;
            // Asks for both a list and a state, so that a fault tied to either answer comes up.
            logged.client.requestWifiScan();
            logged.client.checkWifiStatus();
        } else {
            // Four frames are the client's whole opening, one announcement and three fragments, so
            // the machine has had all it needs to answer before the test goes on.
            ASSERT_TRUE(
                testwait::pumpUntil(c.what, [&] { return rig.device->framesReceived() >= 4; }));
        }
        rig.stack->settle();
        if (c.line)
            ASSERT_TRUE(testwait::pumpUntil(c.line, [&] {
                // At least once, because one fault can spoil more than one answer.
                return logged.count(QString::fromUtf8(c.line)) >= 1;
            })) << c.what;
        else {
            rig.stack->settle();
            QCoreApplication::processEvents();
            EXPECT_EQ(logged.negotiated, 0) << c.what;
            EXPECT_FALSE(logged.client.isConnected()) << c.what;
        }
    }
}

TEST(BlufiClient, NegotiationNeedsTheSaltSetting)
{
    Rig rig;
    ASSERT_TRUE(rig.cacheMachine());
    // Connecting needs no key settings and succeeds; the refusal comes when the scheduled
    // negotiation runs.
    LoggedClient logged{BlufiKeySettings{}};
    connectDirect(logged.client);
    ASSERT_TRUE(testwait::pumpUntil("refusal", [&] {
        // Matches the quoted setting name anywhere in a line, so the rest of the wording is left
        // open, but only one line may carry it.
        return logged.lines.filter(QStringLiteral("\"Blufi/keySalt\"")).size() == 1;
    }));
    EXPECT_TRUE(rig.machine->writes().empty());
    EXPECT_EQ(logged.negotiated, 0);
}

} // namespace

namespace {

// A refused prime setting names itself and why in the client's log, and
// nothing goes to the machine.
TEST(BlufiPrimeSetting, TheClientRefusesToNegotiateAndSaysWhy)
{
    Rig rig;
    ASSERT_TRUE(rig.cacheMachine());
    BlufiKeySettings keys = blufi_test::testKeys();
    // Sixteen hex digits are 64 bits, where 1024 bits take 256 digits. The other test keys stay as
    // they are, so the refusal can only be about the prime.
    keys.dhPrimeHex = QStringLiteral("FFFFFFFFFFFFFFC5");
    LoggedClient logged{keys};
    connectDirect(logged.client);
    const QString expected = QStringLiteral(
        "Error: Security negotiation refused: the setting \"Blufi/dhPrime\" has fewer than 1024 "
        "bits; it must be a hexadecimal prime of at least 1024 bits.");
    // The whole line has to match, because it must tell the user both which setting is wrong and
    // what is needed.
    ASSERT_TRUE(testwait::pumpUntil("refusal", [&] { return logged.lines.contains(expected); }));
    EXPECT_TRUE(rig.machine->writes().empty());
    EXPECT_EQ(logged.negotiated, 0);
}

} // namespace

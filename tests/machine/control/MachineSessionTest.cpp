// Whole sessions of the machine controller with its real connection manager
// against the fake machine, over loopback TCP and over a pseudo terminal:
// the initial sequence and its failures, the polls, the spindle warning, a
// damaged stream, the maximum-clients alarm, a synchronous command and the
// camera models' calibration download.
#include "machine/control/CommandDispatcher.h"
#include "machine/control/ConnectionManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "tests/support/ManualTimerClock.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace controller_test;
using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;

// The two transports; the three suites of this file are each instantiated with both, and
// Session::open() turns the value into a connection type and address.
enum class LinkKind { Tcp, Pty };

// Two of its values are used by tests: 60 is the limit that the spindle reports exceed, and
// session.marker shows that the settings in use came from this download.
const char kConfig[] = "# controller configuration\n"
                       "temperature_control.spindle.max_temp = 60\n"
                       "session.marker = from-the-machine\n";

Frame info(const std::string& text)
{
    return {0x90, Bytes(text.begin(), text.end())};
}

Frame status(const std::string& text)
{
    return {0x81, Bytes(text.begin(), text.end())};
}

Bytes bytesOf(const QByteArray& data)
{
    return Bytes(data.begin(), data.end());
}

// One machine, one controller and their recorders, set up without connecting. It is a plain class
// and not a fixture, so a test can choose the model, change the machine's replies before open(),
// and build several sessions one after another in a loop.
class Session
{
public:
    // `modelNumber` as the machine reports it: 2 LK1, 3 OV1, 6 DV1.
    explicit Session(int modelNumber = 3, bool configOnMachine = true)
    {
        // Clears the process-wide state, so that a value found later comes from this session and
        // not from the previous one.
        CNCStateManager::getInstance().reset();
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply(
                "?", {status("<Idle|MPos:1,2,3|C:" + std::to_string(modelNumber) + ",0,0,0>")});
            // The array ends in the literal's terminating zero; the - 1 keeps that byte out of the
            // file.
            if (configOnMachine)
                core.putFile("/sd/config.txt", Bytes(std::begin(kConfig), std::end(kConfig) - 1));
            core.setReply("sn-get", {info("sn = AB")});
            // The third number is the running seconds, which the controller reports as 3600 once
            // the reply has been read.
            core.setReply("sys-time", {info("sys-time-data = 1,2,3600")});
        });
        controller = std::make_unique<MachineController>();
        ConnectionManager::Timing timing;
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        // Heartbeat and reconnection move only when a test moves the clock.
        controller->connectionManager()->setClock(clock);
        // Both recorders are connected before open(), so they see the session from its first
        // progress value and console line.
        sequence = std::make_unique<SequenceRecorder>(*controller);
        console = std::make_unique<ConsoleRecorder>(*controller);
    }
    ~Session()
    {
        // Destroys the controller while the machine, the clock and the recorders still exist, and
        // before the shared state is cleared, so nothing of this session can write to it
        // afterwards.
        controller.reset();
        CNCStateManager::getInstance().reset();
    }

    // Starts the machine's end first, because the address to connect to exists only after that.
    // False means that either the machine did not start or the controller refused to open; the
    // sequence's outcome comes later, through waitForResult().
    bool open(LinkKind kind)
    {
        if (kind == LinkKind::Tcp)
            return machine.startTcp() &&
                   controller->open(ConnectionType::WiFi,
                                    "127.0.0.1:" + std::to_string(machine.port()));
        return machine.startPty() &&
               controller->open(ConnectionType::SerialPort, machine.ptyPath());
    }
    // Waits for a result of either kind; a failed sequence passes here too, so callers check the
    // recorded pair themselves. It returns at once if a result is already there.
    testing::AssertionResult waitForResult()
    {
        return pumpUntil("the sequence's result", [&] { return !sequence->results.empty(); });
    }
    // The machine sends an information line of its own and the test waits
    // for it on the console: the controller reads the machine's frames in
    // order and relays what they cause to this thread in that order, so
    // everything the frames before it caused has arrived here by then.
    testing::AssertionResult fence()
    {
        // The number changes with each call, so a second fence is not satisfied by the console
        // line of the first.
        const std::string text = "fence " + std::to_string(++fences);
        machine.push(info(text));
        return pumpUntil("the machine's line '" + text + "' on the console",
                         [&] { return console->mentions(QString::fromStdString(text)); });
    }
    // Counts whole lines, so "sn-get" with anything added to it would not match. Callers use the
    // count to show that a command went out once or not at all.
    int linesEqual(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : machine.lines())
            n += line == text;
        return n;
    }
    // Goes through withCore(), like the other changes to the machine's content, and can be called
    // after construction to add files for a single test.
    void put(const std::string& path, const QByteArray& content)
    {
        machine.withCore([&](FakeMachineCore& core) { core.putFile(path, bytesOf(content)); });
    }

    PrivateHome home;
    FakeMachine machine;
    // Shared with the connection manager, which receives it in the constructor; advancing it here
    // is what moves the manager's timers.
    std::shared_ptr<ManualTimerClock> clock = std::make_shared<ManualTimerClock>();
    std::unique_ptr<MachineController> controller;
    std::unique_ptr<SequenceRecorder> sequence;
    std::unique_ptr<ConsoleRecorder> console;
    int fences = 0;
};

// Longer than every delay of the heartbeat and the reconnection together.
constexpr int64_t kLongAfter = 10 * 60 * 1000;

using Results = std::vector<std::pair<bool, QString>>;

// Carries just the link kind; the tests build their own Session, since the model and the machine's
// content differ from one to the next.
class MachineSession : public ::testing::TestWithParam<LinkKind>
{
};

std::string linkName(const ::testing::TestParamInfo<LinkKind>& info)
{
    return info.param == LinkKind::Tcp ? "Tcp" : "Pty";
}

TEST_P(MachineSession, SequenceProgressLoadsTheDownloadedConfiguration)
{
    Session s(3); // OV1
    // Created before open(), so that the count of one at the end covers the whole session.
    QSignalSpy connectedSpy(s.controller.get(), &MachineController::connected);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    // The serial number and seconds reach the maintenance check through the
    // input/output thread.
    ASSERT_TRUE(
        pumpUntil("the maintenance check", [&] { return s.controller->maintenanceState() == 2; }));
    // The full list is compared, repeats included. The second 90 belongs to models that are asked
    // for serial number and time: the laser model's list in the next test has one 90.
    EXPECT_EQ(s.sequence->values(), (std::vector<int>{0, 0, 40, 50, 60, 70, 80, 90, 90, 100}));
    EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
    // The fallback "absent" is returned if the key is missing, so a download that was not loaded
    // shows up as a plain mismatch.
    EXPECT_EQ(CNCStateManager::getInstance().getValue("session.marker", "absent"),
              "from-the-machine");
    EXPECT_EQ(s.linesEqual("sn-get"), 1);
    EXPECT_EQ(s.linesEqual("sys-time"), 1);
    EXPECT_EQ(s.linesEqual("M482.4"), 0);
    // The maintenance check has run on the serial number and seconds it asked for.
    EXPECT_EQ(s.controller->maintenanceState(), 2);
    EXPECT_EQ(s.controller->machineSerial(), "AB");
    EXPECT_EQ(s.controller->runningSeconds(), 3600);
    EXPECT_EQ(connectedSpy.count(), 1);
}

// Model 2 takes the other branch of the sequence: M482.4 goes out once, and neither the serial
// number nor the system time is asked for.
TEST_P(MachineSession, LaserModelGetsItsOwnCommandAndNoSystemTime)
{
    Session s(2); // LK1
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    EXPECT_EQ(s.sequence->values(), (std::vector<int>{0, 0, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
    EXPECT_EQ(s.linesEqual("M482.4"), 1);
    EXPECT_EQ(s.linesEqual("sn-get"), 0);
    EXPECT_EQ(s.linesEqual("sys-time"), 0);
}

// Runs three broken sessions and expects one result from each, a failure. Each case changes the
// machine or the controller before open(), so the fault is in place when the sequence reaches it.
TEST_P(MachineSession, EveryFailureEndsWithOneResult)
{
    struct Case
    {
        const char* name;
        std::function<void(Session&)> arrange;
        QString result; // empty: the transfer's own message
        bool configOnMachine = true;
    };
    const std::vector<Case> cases = {
        {"no status",
         [](Session& s) {
             // An empty reply list leaves the status poll unanswered, which drives the sequence
             // into its timeout; 800 ms keeps that wait short.
             s.machine.withCore([](FakeMachineCore& core) { core.setReply("?", {}); });
             s.controller->setInitialStatusTimeoutMs(800);
         },
         "Timed out while waiting for machine status."},
        {"busy",
         [](Session& s) {
             // The machine raises an alarm at the MD5 phase of the configuration download, and the
             // alarm's text has to come back unchanged as the sequence's error.
             fakemachine::FaultPlan plan;
             plan.add({fakemachine::Phase::DownloadMd5, 0, 1, fakemachine::FaultKind::Alarm, 0,
                       "RECV_MACHINE_Transferring"});
             s.machine.withCore([&](FakeMachineCore& core) { core.setFaultPlan(plan); });
         },
         "RECV_MACHINE_Transferring"},
        {"no configuration file", [](Session&) {}, QString(), false},
    };
    for (const Case& k : cases) {
        // A new Session per case: the previous one is destroyed at the end of its pass, so no
        // fault or recorded result carries over.
        Session s(3, k.configOnMachine);
        k.arrange(s);
        ASSERT_TRUE(s.open(GetParam())) << k.name;
        ASSERT_TRUE(s.waitForResult()) << k.name;
        ASSERT_TRUE(pumpPastInitSteps()) << k.name; // any stray timed step has run
        // Asserted and not just expected, because the lines below index the first result.
        ASSERT_EQ(s.sequence->results.size(), 1u) << k.name;
        EXPECT_FALSE(s.sequence->results[0].first) << k.name;
        // With no fixed text to compare, it is enough that the failure carries some message.
        if (!k.result.isEmpty())
            EXPECT_EQ(s.sequence->results[0].second, k.result) << k.name;
        else
            EXPECT_FALSE(s.sequence->results[0].second.isEmpty()) << k.name;
    }
}

TEST_P(MachineSession, LinkDropDuringTheSequenceIsReportedOnce)
{
    Session s(3);
    ASSERT_TRUE(s.open(GetParam()));
    // A "model" line at the machine shows that the sequence is under way, so the drop falls inside
    // it and not before its start.
    ASSERT_TRUE(pumpUntil("the model step", [&] { return s.linesEqual("model") > 0; }));
    s.machine.closeLink();
    ASSERT_TRUE(s.waitForResult());
    // Gives the remaining timed steps time to run; one that still reported after the drop would
    // add a second result and break the comparison.
    ASSERT_TRUE(pumpPastInitSteps());
    EXPECT_EQ(s.sequence->results, (Results{{false, "Disconnected during initialization."}}));
}

TEST_P(MachineSession, PollsGoOnAfterTheSequence)
{
    Session s(3);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    // Counts frames of type 0xA1 whose text is "?", taken from the machine's record of received
    // frames, so it measures what arrived and not what the controller meant to send.
    const auto polls = [&] {
        int n = 0;
        for (const auto& r : s.machine.frames())
            n += r.frame.type == 0xA1 && r.frame.text() == "?";
        return n;
    };
    // Three more than at this point, so that a single poll still under way when the sequence ended
    // cannot pass for continued polling.
    const int before = polls();
    ASSERT_TRUE(pumpUntil("three more status polls", [&] { return polls() >= before + 3; }));
}

TEST_P(MachineSession, OverheatingSpindleWarnsOnce)
{
    Session s(3);
    QSignalSpy warnings(s.controller.get(), &MachineController::sigSpindleWarning);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    // The last S value, 70, lies above the limit of 60 in kConfig. The reports are pushed after
    // the result, when that configuration has been loaded.
    for (int i = 0; i < 3; ++i)
        s.machine.push(status("<Run|MPos:0,0,0|S:1000,1000,100,0,70|C:3,0,0,0>"));
    // Waiting for the first warning instead would end too early to notice a second or third one.
    ASSERT_TRUE(s.fence()); // all three reports have had their effect
    EXPECT_EQ(warnings.count(), 1);
}

TEST_P(MachineSession, SplitAndDamagedStreamConverges)
{
    Session s(3);
    // The plan damages replies in four ways: stray bytes, delivery in small pieces, a wrong
    // checksum and a wrong length. The sequence must still succeed, which requires the reader to
    // find the next good frame after each of them.
    fakemachine::FaultPlan plan;
    plan.add({fakemachine::Phase::Reply, 0, 4, fakemachine::FaultKind::Garbage, 9, ""});
    plan.add({fakemachine::Phase::Reply, 0, 6, fakemachine::FaultKind::Chunked, 3, ""});
    plan.add({fakemachine::Phase::Reply, 1, 1, fakemachine::FaultKind::CrcFlip, 0, ""});
    plan.add({fakemachine::Phase::Reply, 2, 1, fakemachine::FaultKind::BadLength, 200, ""});
    s.machine.withCore([&](FakeMachineCore& core) {
        core.setFaultPlan(plan);
        // Replaces the constructor's position 1,2,3, so reading 4,5,6 later shows that these
        // replies were decoded.
        core.setReply("?", {status("<Idle|MPos:4,5,6|C:3,0,0,0>")});
    });
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
    // Repeated until it holds, since a status reply may be among the damaged ones; a later poll
    // brings the same position again.
    ASSERT_TRUE(pumpUntil("the position from the status replies", [&] {
        double x = 0, y = 0, z = 0, a = 0;
        CNCStateManager::getInstance().getCoordinates(CoordinateType::Machine, x, y, z, a);
        return x == 4 && y == 5 && z == 6;
    }));
}

TEST_P(MachineSession, MaximumClientsAlarmSuppressesReconnection)
{
    Session s(3);
    QSignalSpy alarms(s.controller.get(), &MachineController::sigAlarmInfo);
    // Watches from before the connection, so an attempt to reconnect at any point of the test
    // would be counted.
    QSignalSpy reconnecting(s.controller->connectionManager(), &ConnectionManager::reconnecting);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    const std::string text = FakeMachineCore::kMaxClientsText;
    s.machine.push({0x91, Bytes(text.begin(), text.end())});
    // The alarm must have been handled before the link closes; otherwise the loss could be taken
    // while reconnection was still allowed.
    ASSERT_TRUE(pumpUntil("the suppression", [&] {
        return s.controller->connectionManager()->isAutoReconnectSuppressed();
    }));
    // Created after the alarm, so the wait below is ended by this loss and not by an earlier
    // signal.
    QSignalSpy disconnected(s.controller.get(), &MachineController::disconnected);
    s.machine.closeLink();
    // The manager has taken the loss (and armed any retry) when it reports it.
    ASSERT_TRUE(pumpUntil("the loss reported", [&] {
        return disconnected.count() > 0 && !s.controller->isConnected();
    }));
    // Ten minutes at once would bring any armed retry due, and processEvents() then delivers what
    // it posted. Without the jump a count of zero would prove nothing, as the manual clock stands
    // still by itself.
    s.clock->advance(kLongAfter);
    QCoreApplication::processEvents();
    EXPECT_EQ(reconnecting.count(), 0);
    EXPECT_GE(alarms.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, MachineSession, ::testing::Values(LinkKind::Tcp, LinkKind::Pty),
                         linkName);

// ---- a synchronous command -------------------------------------------------

class CommandDispatcherSession : public ::testing::TestWithParam<LinkKind>
{
};

// The machine answers with two information lines, "ok" and then the value; the call has to pass
// over the bare acknowledgement and return the second one.
TEST_P(CommandDispatcherSession, SynchronousConfigGetReturnsTheMachinesReply)
{
    Session s(3);
    s.machine.withCore([](FakeMachineCore& core) {
        core.setReply("config-get x", {info("ok"), info("x is set to 5")});
    });
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    // Called after the sequence has ended, so its replies are not mixed with those of the initial
    // steps. The limit bounds the wait if no answer comes.
    EXPECT_EQ(s.controller->commandDispatcher()->sendCommandSync("config-get x",
                                                                 int(testwait::kLimit.count())),
              "x is set to 5");
}

INSTANTIATE_TEST_SUITE_P(Links, CommandDispatcherSession,
                         ::testing::Values(LinkKind::Tcp, LinkKind::Pty), linkName);

// ---- a camera model ----------------------------------------------------------

QJsonArray numbers(int count)
{
    // Gives 0.25, 1.25, 2.25 and so on, so the entries differ from each other and are not whole
    // numbers; a count of 0 gives an empty array.
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(i + 0.25);
    return array;
}

class VisionCalibrationSession : public ::testing::TestWithParam<LinkKind>
{
};

// Runs the camera model with and without its calibration files. The ready signal reports which it
// was, while the sequence itself succeeds in both passes.
TEST_P(VisionCalibrationSession, SequenceEndsAfterTheDownloadAndSucceedsEitherWay)
{
    for (bool filesOnMachine : {true, false}) {
        Session s(6); // DV1
        std::vector<std::pair<bool, QString>> ready;
        // Declared after `ready`, so it is destroyed first and takes the connection with it. The
        // session outlives both, and a signal during its destruction would otherwise write to a
        // vector that is gone.
        QObject context;
        QObject::connect(s.controller.get(), &MachineController::visionCalibrationFilesReady,
                         &context,
                         [&](bool ok, const QString& error) { ready.emplace_back(ok, error); });
        if (filesOnMachine) {
            // Both documents are stored before open(), so the download finds them; the other pass
            // leaves the folder empty and expects false.
            const QJsonObject input{
                {"schema_version", 1}, {"demo_only", false}, {"K", numbers(9)}, {"D", numbers(5)}};
            const QJsonObject result{{"schema_version", 1},
                                     {"param_version", 4},
                                     {"valid", true},
                                     {"demo_only", false},
                                     {"generation", 3},
                                     {"homography_view0", numbers(9)},
                                     {"homography_view1", numbers(9)},
                                     {"machine_xy_matrix", numbers(9)},
                                     {"captures", numbers(2)},
                                     {"measured_baseline_mm", 40.0}};
            s.put("/sd/.VCal/VCalInput.json", QJsonDocument(input).toJson());
            s.put("/sd/.VCal/VCalResult.json", QJsonDocument(result).toJson());
        }
        ASSERT_TRUE(s.open(GetParam()));
        ASSERT_TRUE(s.waitForResult());
        // A second ready signal caused by frames already sent would have arrived by now, which
        // makes the count of one meaningful.
        ASSERT_TRUE(s.fence());
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].first, filesOnMachine) << ready[0].second.toStdString();
        EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
        const std::vector<int> values = s.sequence->values();
        // Guards the index size() - 2 used below.
        ASSERT_GE(values.size(), 3u);
        EXPECT_EQ(values.back(), 100);
        // The final 100 must follow a value of at least 90; a jump from an early step straight to
        // the end would fail here.
        EXPECT_EQ(values[values.size() - 2] >= 90, true);
        EXPECT_TRUE(s.machine.waitFor(
            [](const FakeMachineCore& core) { return core.finishedDownloads() >= 1; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, VisionCalibrationSession,
                         ::testing::Values(LinkKind::Tcp, LinkKind::Pty), linkName);

} // namespace

// Whole sessions of the machine controller with its real connection manager
// against the fake machine, over loopback TCP and over a pseudo terminal:
// the initial sequence and its failures, the polls, the spindle warning, a
// damaged stream, the maximum-clients alarm, a synchronous command and the
// camera models' calibration download.
#include "CNCStateManager.h"
#include "CommandDispatcher.h"
#include "ConnectionManager.h"
#include "ControllerTestSupport.h"
#include "FakeMachine.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace controller_test;
using fakemachine::FakeMachine;
using fakemachine::FakeMachineCore;
using fakemachine::Frame;
using Clock = std::chrono::steady_clock;

enum class LinkKind { Tcp, Pty };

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

class Session
{
public:
    // `modelNumber` as the machine reports it: 2 LK1, 3 OV1, 6 DV1.
    explicit Session(int modelNumber = 3, bool configOnMachine = true)
    {
        CNCStateManager::getInstance().reset();
        machine.withCore([&](FakeMachineCore& core) {
            core.setReply(
                "?", {status("<Idle|MPos:1,2,3|C:" + std::to_string(modelNumber) + ",0,0,0>")});
            if (configOnMachine)
                core.putFile("/sd/config.txt", Bytes(std::begin(kConfig), std::end(kConfig) - 1));
            core.setReply("sn-get", {info("sn = AB")});
            core.setReply("sys-time", {info("sys-time-data = 1,2,3600")});
        });
        controller = std::make_unique<MachineController>();
        ConnectionManager::Timing timing;
        timing.retryDelayMs = 100;
        timing.reconnectBaseDelayMs = 100;
        timing.destructionSleepMs = 5;
        controller->connectionManager()->setTiming(timing);
        sequence = std::make_unique<SequenceRecorder>(*controller);
    }
    ~Session()
    {
        controller.reset();
        CNCStateManager::getInstance().reset();
    }

    bool open(LinkKind kind)
    {
        if (kind == LinkKind::Tcp)
            return machine.startTcp() &&
                   controller->open(ConnectionType::WiFi,
                                    "127.0.0.1:" + std::to_string(machine.port()));
        return machine.startPty() &&
               controller->open(ConnectionType::SerialPort, machine.ptyPath());
    }
    bool waitForResult(int timeoutMs = 15000)
    {
        return waitUntil([&] { return !sequence->results.empty(); }, timeoutMs);
    }
    int linesEqual(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : machine.lines())
            n += line == text;
        return n;
    }
    void put(const std::string& path, const QByteArray& content)
    {
        machine.withCore([&](FakeMachineCore& core) { core.putFile(path, bytesOf(content)); });
    }

    PrivateHome home;
    FakeMachine machine;
    std::unique_ptr<MachineController> controller;
    std::unique_ptr<SequenceRecorder> sequence;
};

using Results = std::vector<std::pair<bool, QString>>;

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
    QSignalSpy connectedSpy(s.controller.get(), &MachineController::connected);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    spin(100);
    EXPECT_EQ(s.sequence->values(), (std::vector<int>{0, 0, 40, 50, 60, 70, 80, 90, 90, 100}));
    EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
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
             s.machine.withCore([](FakeMachineCore& core) { core.setReply("?", {}); });
             s.controller->setInitialStatusTimeoutMs(800);
         },
         "Timed out while waiting for machine status."},
        {"busy",
         [](Session& s) {
             fakemachine::FaultPlan plan;
             plan.add({fakemachine::Phase::DownloadMd5, 0, 1, fakemachine::FaultKind::Alarm, 0,
                       "RECV_MACHINE_Transferring"});
             s.machine.withCore([&](FakeMachineCore& core) { core.setFaultPlan(plan); });
         },
         "RECV_MACHINE_Transferring"},
        {"no configuration file", [](Session&) {}, QString(), false},
    };
    for (const Case& k : cases) {
        Session s(3, k.configOnMachine);
        k.arrange(s);
        ASSERT_TRUE(s.open(GetParam())) << k.name;
        ASSERT_TRUE(s.waitForResult()) << k.name;
        spin(1300); // long enough for any stray timed step
        ASSERT_EQ(s.sequence->results.size(), 1u) << k.name;
        EXPECT_FALSE(s.sequence->results[0].first) << k.name;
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
    ASSERT_TRUE(waitUntil([&] { return s.linesEqual("model") > 0; }, 15000));
    s.machine.closeLink();
    ASSERT_TRUE(s.waitForResult());
    spin(1500);
    EXPECT_EQ(s.sequence->results, (Results{{false, "Disconnected during initialization."}}));
}

TEST_P(MachineSession, PollsTwicePerSecond)
{
    Session s(3);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    const auto start = Clock::now();
    spin(3300);
    int polls = 0;
    for (const auto& r : s.machine.frames())
        polls += r.frame.type == 0xA1 && r.frame.text() == "?" && r.at >= start &&
                 r.at < start + std::chrono::seconds(3);
    EXPECT_GE(polls, 5);
    EXPECT_LE(polls, 6);
}

TEST_P(MachineSession, OverheatingSpindleWarnsOnce)
{
    Session s(3);
    QSignalSpy warnings(s.controller.get(), &MachineController::sigSpindleWarning);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    for (int i = 0; i < 3; ++i)
        s.machine.push(status("<Run|MPos:0,0,0|S:1000,1000,100,0,70|C:3,0,0,0>"));
    ASSERT_TRUE(waitUntil([&] { return warnings.count() > 0; }, 5000));
    spin(300);
    EXPECT_EQ(warnings.count(), 1);
}

TEST_P(MachineSession, SplitAndDamagedStreamConverges)
{
    Session s(3);
    fakemachine::FaultPlan plan;
    plan.add({fakemachine::Phase::Reply, 0, 4, fakemachine::FaultKind::Garbage, 9, ""});
    plan.add({fakemachine::Phase::Reply, 0, 6, fakemachine::FaultKind::Chunked, 3, ""});
    plan.add({fakemachine::Phase::Reply, 1, 1, fakemachine::FaultKind::CrcFlip, 0, ""});
    plan.add({fakemachine::Phase::Reply, 2, 1, fakemachine::FaultKind::BadLength, 200, ""});
    s.machine.withCore([&](FakeMachineCore& core) {
        core.setFaultPlan(plan);
        core.setReply("?", {status("<Idle|MPos:4,5,6|C:3,0,0,0>")});
    });
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
    ASSERT_TRUE(waitUntil(
        [&] {
            double x = 0, y = 0, z = 0, a = 0;
            CNCStateManager::getInstance().getCoordinates(CoordinateType::Machine, x, y, z, a);
            return x == 4 && y == 5 && z == 6;
        },
        5000));
}

TEST_P(MachineSession, MaximumClientsAlarmSuppressesReconnection)
{
    Session s(3);
    QSignalSpy alarms(s.controller.get(), &MachineController::sigAlarmInfo);
    QSignalSpy reconnecting(s.controller->connectionManager(), &ConnectionManager::reconnecting);
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    const std::string text = FakeMachineCore::kMaxClientsText;
    s.machine.push({0x91, Bytes(text.begin(), text.end())});
    ASSERT_TRUE(waitUntil(
        [&] { return s.controller->connectionManager()->isAutoReconnectSuppressed(); }, 5000));
    s.machine.closeLink();
    ASSERT_TRUE(waitUntil([&] { return !s.controller->isConnected(); }, 10000));
    spin(1500); // several reconnection delays
    EXPECT_EQ(reconnecting.count(), 0);
    EXPECT_GE(alarms.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, MachineSession, ::testing::Values(LinkKind::Tcp, LinkKind::Pty),
                         linkName);

// ---- a synchronous command -------------------------------------------------

class CommandDispatcherSession : public ::testing::TestWithParam<LinkKind>
{
};

TEST_P(CommandDispatcherSession, SynchronousConfigGetReturnsTheMachinesReply)
{
    Session s(3);
    s.machine.withCore([](FakeMachineCore& core) {
        core.setReply("config-get x", {info("ok"), info("x is set to 5")});
    });
    ASSERT_TRUE(s.open(GetParam()));
    ASSERT_TRUE(s.waitForResult());
    EXPECT_EQ(s.controller->commandDispatcher()->sendCommandSync("config-get x", 5000),
              "x is set to 5");
}

INSTANTIATE_TEST_SUITE_P(Links, CommandDispatcherSession,
                         ::testing::Values(LinkKind::Tcp, LinkKind::Pty), linkName);

// ---- a camera model ----------------------------------------------------------

QJsonArray numbers(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(i + 0.25);
    return array;
}

class VisionCalibrationSession : public ::testing::TestWithParam<LinkKind>
{
};

TEST_P(VisionCalibrationSession, SequenceEndsAfterTheDownloadAndSucceedsEitherWay)
{
    for (bool filesOnMachine : {true, false}) {
        Session s(6); // DV1
        std::vector<std::pair<bool, QString>> ready;
        QObject context;
        QObject::connect(s.controller.get(), &MachineController::visionCalibrationFilesReady,
                         &context,
                         [&](bool ok, const QString& error) { ready.emplace_back(ok, error); });
        if (filesOnMachine) {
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
        spin(100);
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_EQ(ready[0].first, filesOnMachine) << ready[0].second.toStdString();
        EXPECT_EQ(s.sequence->results, (Results{{true, ""}}));
        const std::vector<int> values = s.sequence->values();
        ASSERT_GE(values.size(), 3u);
        EXPECT_EQ(values.back(), 100);
        EXPECT_EQ(values[values.size() - 2] >= 90, true);
        EXPECT_TRUE(s.machine.withCore(
                        [](FakeMachineCore& core) { return core.finishedDownloads(); }) >= 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, VisionCalibrationSession,
                         ::testing::Values(LinkKind::Tcp, LinkKind::Pty), linkName);

} // namespace

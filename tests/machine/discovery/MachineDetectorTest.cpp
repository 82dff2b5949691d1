// The announcement detector: what one datagram records (the sender check
// and the table's bound included), ages on an injected clock, and the
// shared socket over loopback with its windows, listeners and name query.
#include "machine/discovery/MachineDetector.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QHostAddress kHost(QStringLiteral("127.0.0.1"));
const QHostAddress kOtherHost(QStringLiteral("127.0.0.2"));
const QString kSender = QStringLiteral("10.0.0.5");
constexpr qint64 kStartMs = 1'700'000'000'000;

class MachineDetectorTest : public ::testing::Test
{
protected:
    MachineDetectorTest()
    {
        machine_test::ensureCoreApplication();
        settings.localPort = 0;
        settings.listenAddress = kHost;
        detector = std::make_unique<MachineDetector>(settings);
        detector->setWallClock([this] { return kStartMs + steady->now(); });
        detector->setClock(steady);
        detector->setLogCallback(
            [this](LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
    }

    bool logged(LogLevel level, const std::string& text) const
    {
        for (const auto& line : logs)
            if (line.first == level && line.second == text)
                return true;
        return false;
    }
    bool loggedPart(const std::string& part) const
    {
        for (const auto& line : logs)
            if (line.second.find(part) != std::string::npos)
                return true;
        return false;
    }
    DiscoveredMachine only(const std::string& id) const
    {
        for (const DiscoveredMachine& machine : detector->getDiscoveredMachines())
            if (machine.machineId == id)
                return machine;
        return {};
    }
    void hear(const QByteArray& datagram, const QString& sender = kSender)
    {
        detector->processAnnouncement(datagram, sender);
    }

    // Ages run on it; the wall clock (lastSeen) moves with it.
    std::shared_ptr<ManualClock> steady = std::make_shared<ManualClock>(0);
    DeviceLinkSettings settings;
    std::unique_ptr<MachineDetector> detector;
    std::vector<std::pair<LogLevel, std::string>> logs;
};

TEST_F(MachineDetectorTest, OneAnnouncementAfterAnother)
{
    QSignalSpy discovered(detector.get(), &MachineDetector::machineDiscovered);
    QSignalSpy updated(detector.get(), &MachineDetector::machineUpdated);

    hear("M1,10.0.0.5,2222,0");
    ASSERT_EQ(discovered.count(), 1);
    DiscoveredMachine m1 = only("10.0.0.5:2222");
    EXPECT_EQ(m1.name, "M1");
    EXPECT_EQ(m1.port, 2222);
    EXPECT_FALSE(m1.isBusy);
    EXPECT_TRUE(m1.extraInfo.isEmpty());
    EXPECT_TRUE(m1.isOnline);
    EXPECT_EQ(m1.lastSeen, kStartMs / 1000);

    // Again: only the time moves on.
    steady->advance(5000);
    logs.clear();
    hear("M1,10.0.0.5,2222,0");
    EXPECT_EQ(discovered.count(), 1);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(only("10.0.0.5:2222").lastSeen, kStartMs / 1000 + 5);

    hear("M1,10.0.0.5,2222,1");
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(logged(LogLevel::Debug, "Machine info changed: M1 [Busy]"));
    hear("M2,10.0.0.5,2222,1");
    EXPECT_EQ(updated.count(), 2);
    EXPECT_TRUE(logged(LogLevel::Debug, "Machine info changed: M1 -> M2"));
    hear("M2,10.0.0.5,2222,0");
    EXPECT_TRUE(logged(LogLevel::Debug, "Machine info changed: M2 [Available]"));

    // The same address on another port is another machine.
    hear("M3,10.0.0.5,2223,0");
    EXPECT_EQ(discovered.count(), 2);
    EXPECT_EQ(detector->getDiscoveredMachines().size(), 2u);
}

TEST_F(MachineDetectorTest, WhatEachDatagramRecords)
{
    const struct
    {
        const char* what;
        QByteArray datagram;
        bool recorded;
        std::string id;
        std::string name;
        bool busy;
        QString extra;
    } cases[] = {
        {"three fields", "Lathe,10.0.0.5,1", false, "", "", false, ""},
        {"four fields", "Saw,10.0.0.5,2,0", true, "10.0.0.5:2", "Saw", false, ""},
        {"six fields: the fifth kept", "Mill,10.0.0.5,3,0,Idle,more", true, "10.0.0.5:3", "Mill",
         false, "Idle"},
        {"NUL ends the text", QByteArray("Drill,10.0.0.5,4,1\0,junk", 24), true, "10.0.0.5:4",
         "Drill", true, ""},
        {"port not a number", "Router,10.0.0.5,x,0", true, "10.0.0.5:0", "Router", false, ""},
        {"busy 1 and a space", "Lathe,10.0.0.5,5,1 ", true, "10.0.0.5:5", "Lathe", false, ""},
        {"busy true", "Lathe,10.0.0.5,6,true", true, "10.0.0.5:6", "Lathe", false, ""},
        {"no name", ",10.0.0.5,7,0", true, "10.0.0.5:7", "", false, ""},
    };
    for (const auto& c : cases) {
        const size_t before = detector->getDiscoveredMachines().size();
        hear(c.datagram);
        const size_t after = detector->getDiscoveredMachines().size();
        EXPECT_EQ(after, before + (c.recorded ? 1 : 0)) << c.what;
        if (!c.recorded)
            continue;
        const DiscoveredMachine machine = only(c.id);
        EXPECT_EQ(machine.machineId, c.id) << c.what;
        EXPECT_EQ(machine.name, c.name) << c.what;
        EXPECT_EQ(machine.isBusy, c.busy) << c.what;
        EXPECT_EQ(machine.extraInfo, c.extra) << c.what;
    }
    // A later fifth field leaves the first one.
    hear("Mill,10.0.0.5,3,0,Run");
    EXPECT_EQ(only("10.0.0.5:3").extraInfo, QStringLiteral("Idle"));
}

TEST_F(MachineDetectorTest, AnAnnouncementSpeaksOnlyForItsSender)
{
    QSignalSpy discovered(detector.get(), &MachineDetector::machineDiscovered);
    hear("Shop,10.0.0.9,2222,0", kSender);
    EXPECT_EQ(discovered.count(), 0);
    EXPECT_TRUE(detector->getDiscoveredMachines().empty());
    EXPECT_TRUE(logged(LogLevel::Debug, "Announcement ignored: 10.0.0.9 announced from 10.0.0.5"));
    // An IPv4 sender seen through the dual-stack socket counts as itself.
    EXPECT_EQ(MachineDetector::senderText(QHostAddress(QStringLiteral("::ffff:10.0.0.9"))),
              QStringLiteral("10.0.0.9"));
    hear("Shop,10.0.0.9,2222,0",
         MachineDetector::senderText(QHostAddress(QStringLiteral("::ffff:10.0.0.9"))));
    EXPECT_EQ(discovered.count(), 1);
}

TEST_F(MachineDetectorTest, TheTableHoldsAtMostItsBound)
{
    for (int port = 1; port <= MachineDetector::kMaxMachines; ++port)
        hear("M," + kSender.toUtf8() + "," + QByteArray::number(port) + ",0");
    ASSERT_EQ(int(detector->getDiscoveredMachines().size()), MachineDetector::kMaxMachines);
    QSignalSpy discovered(detector.get(), &MachineDetector::machineDiscovered);
    hear("Extra,10.0.0.5,60000,0");
    EXPECT_EQ(discovered.count(), 0);
    EXPECT_EQ(int(detector->getDiscoveredMachines().size()), MachineDetector::kMaxMachines);
    EXPECT_TRUE(
        logged(LogLevel::Warn, "Machine table full (1024), announcement dropped: 10.0.0.5:60000"));
    // A machine already listed still changes.
    QSignalSpy updated(detector.get(), &MachineDetector::machineUpdated);
    hear("Renamed,10.0.0.5,1,0");
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(MachineDetectorTest, AWallClockStepNeitherDropsNorKeepsAMachine)
{
    qint64 wallMs = kStartMs;
    detector->setWallClock([&wallMs] { return wallMs; });
    hear("Shop,10.0.0.5,1,0");
    EXPECT_EQ(only("10.0.0.5:1").lastSeen, kStartMs / 1000);
    wallMs += 3'600'000; // the wall clock set an hour ahead
    detector->cleanupOfflineMachines(MachineDetector::kOfflineAgeSeconds);
    EXPECT_TRUE(detector->isMachineOnline("10.0.0.5:1", MachineDetector::kOfflineAgeSeconds));
    wallMs -= 7'200'000; // then an hour behind: the machine still ages
    steady->advance(31'000);
    EXPECT_FALSE(detector->isMachineOnline("10.0.0.5:1", MachineDetector::kOfflineAgeSeconds));
    detector->cleanupOfflineMachines(MachineDetector::kOfflineAgeSeconds);
    EXPECT_TRUE(detector->getDiscoveredMachines().empty());
}

TEST_F(MachineDetectorTest, AgesOnTheInjectedClock)
{
    QSignalSpy lost(detector.get(), &MachineDetector::machineLost);
    // Heard 31, 30.9 and 30 s before the check, and one just now.
    hear("Old,10.0.0.5,1,0");
    steady->advance(100);
    hear("Nearly,10.0.0.5,2,0");
    steady->advance(900);
    hear("Thirty,10.0.0.5,3,0");
    steady->advance(30'000);
    hear("Fresh,10.0.0.5,4,0");
    const std::vector<DiscoveredMachine> all = detector->getDiscoveredMachines();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front().name, "Fresh"); // most recently seen first
    EXPECT_EQ(all.back().name, "Old");

    detector->cleanupOfflineMachines(30);
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).value<std::string>(), "10.0.0.5:1");
    EXPECT_TRUE(logged(LogLevel::Debug, "Machine marked as offline: Old (10.0.0.5:1)"));
    EXPECT_TRUE(logged(LogLevel::Debug, "Cleaned up 1 offline machines"));
    EXPECT_TRUE(detector->isMachineOnline("10.0.0.5:2", 30));
    EXPECT_FALSE(detector->isMachineOnline("10.0.0.5:1", 30));

    // Exactly 60 s old is still online at 60.
    steady->advance(29'000); // "Thirty" heard 59 s ago, "Nearly" 59.9 s ago
    steady->advance(1000);
    std::vector<std::string> online;
    for (const DiscoveredMachine& machine : detector->getOnlineMachines(60))
        online.push_back(machine.name);
    EXPECT_EQ(online, (std::vector<std::string>{"Fresh", "Thirty", "Nearly"}));
    steady->advance(100);
    EXPECT_EQ(detector->getOnlineMachines(60).size(), 2u);

    detector->clearDiscoveredMachines();
    EXPECT_TRUE(logged(LogLevel::Info, "Cleared 3 discovered machines"));
    EXPECT_TRUE(detector->getDiscoveredMachines().empty());
}

// ---- over loopback ----

class MachineDetectorOnLoopback : public MachineDetectorTest
{
protected:
    void announce(const QByteArray& data, const QHostAddress& from = kHost)
    {
        machine.announce(data, from, kHost, detector->boundPort());
    }
    FakeMachineUdp machine;
};

TEST_F(MachineDetectorOnLoopback, AWindowRecordsWhatItHearsAndCountsAtItsEnd)
{
    QSignalSpy started(detector.get(), &MachineDetector::sigDiscoveryStarted);
    QSignalSpy stopped(detector.get(), &MachineDetector::sigDiscoveryStopped);
    QSignalSpy found(detector.get(), &MachineDetector::sigFindWifiMachine);
    QSignalSpy discovered(detector.get(), &MachineDetector::machineDiscovered);
    ASSERT_TRUE(detector->startDiscovery(60000));
    EXPECT_TRUE(detector->isDiscovering());
    EXPECT_EQ(started.count(), 1);
    // A window is not restarted while it runs.
    EXPECT_FALSE(detector->startDiscovery(60000));
    EXPECT_EQ(started.count(), 1);

    announce("M1,127.0.0.1,2222,0");
    // Another host naming this one is not recorded.
    announce("Spoof,127.0.0.1,2224,0", kOtherHost);
    announce("M1,127.0.0.1,2223,0"); // the same address, a second port
    ASSERT_TRUE(testwait::pumpUntil("two machines", [&] { return discovered.count() == 2; }));
    announce("M2,127.0.0.1,2222,0");
    ASSERT_TRUE(testwait::pumpUntil("the rename",
                                    [&] { return loggedPart("Machine info changed: M1 -> M2"); }));
    EXPECT_TRUE(loggedPart("Announcement ignored: 127.0.0.1 announced from 127.0.0.2"));
    EXPECT_EQ(detector->getDiscoveredMachines().size(), 2u);

    detector->onDiscoveryTimeout();
    EXPECT_FALSE(detector->isDiscovering());
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(detector->isBound()); // no listener keeps it

    // A later short window that hears nothing still counts the table.
    ASSERT_TRUE(detector->startDiscovery(1));
    ASSERT_TRUE(testwait::pumpUntil("the window's end", [&] { return found.count() == 2; }));
    EXPECT_EQ(found.at(1).at(0).toInt(), 2);
    EXPECT_FALSE(loggedPart("Discovery completed: no machines found"));
}

TEST_F(MachineDetectorOnLoopback, AnEmptyWindowSaysSoAndStoppingAlwaysSignals)
{
    QSignalSpy stopped(detector.get(), &MachineDetector::sigDiscoveryStopped);
    QSignalSpy found(detector.get(), &MachineDetector::sigFindWifiMachine);
    detector->stopDiscovery();
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_TRUE(detector->startDiscovery(1));
    ASSERT_TRUE(testwait::pumpUntil("the window's end", [&] { return found.count() == 1; }));
    EXPECT_EQ(found.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(logged(LogLevel::Info, "Discovery completed: no machines found"));
}

TEST_F(MachineDetectorOnLoopback, OneDatagramReachesAListenerAndARunningWindow)
{
    ASSERT_TRUE(detector->ensureBound());
    std::vector<QString> heard;
    QObject::connect(detector.get(), &MachineDetector::datagramReceived,
                     [&heard](const QByteArray& data, const QString& sender, quint16) {
                         heard.push_back(QString::fromUtf8(data) + "@" + sender);
                     });
    // Outside a window the listener hears it and nothing is recorded.
    announce("M1,127.0.0.1,2222,0");
    ASSERT_TRUE(testwait::pumpUntil("the listener", [&] { return heard.size() == 1; }));
    EXPECT_TRUE(detector->getDiscoveredMachines().empty());

    ASSERT_TRUE(detector->startDiscovery(60000));
    announce("M1,127.0.0.1,2222,0");
    ASSERT_TRUE(testwait::pumpUntil("the listener", [&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.back(), QStringLiteral("M1,127.0.0.1,2222,0@127.0.0.1"));
    EXPECT_EQ(detector->getDiscoveredMachines().size(), 1u);
    // The listener keeps the socket when the window ends.
    detector->stopDiscovery();
    EXPECT_TRUE(detector->isBound());
}

TEST_F(MachineDetectorOnLoopback, TheNameQueryTakesOnlyTheQueriedAddressAndPort)
{
    ASSERT_TRUE(machine.listen(kHost));
    const int port = machine.port();
    const std::string target = "127.0.0.1:" + std::to_string(port);

    machine.setReplies({{FakeMachineUdp::fields("Shop", "127.0.0.1", 2222, false), {}}});
    EXPECT_EQ(detector->queryMachineName("127.0.0.1", port, 5000), "Shop");
    EXPECT_TRUE(logged(LogLevel::Debug, "Sent query to " + target));
    EXPECT_TRUE(logged(LogLevel::Info, "Received machine name from " + target + ": Shop"));
    EXPECT_FALSE(detector->isBound()); // bound for the query alone

    // An empty first field is an answer too.
    machine.setReplies({{FakeMachineUdp::fields("", "127.0.0.1", 2222, false), {}}});
    EXPECT_EQ(detector->queryMachineName("127.0.0.1", port, 5000), "");
    EXPECT_TRUE(logged(LogLevel::Info, "Received machine name from " + target + ": "));

    // The right address from another port, and silence: both time out.
    machine.setReplies({{FakeMachineUdp::fields("Mill", "127.0.0.1", 2222, false), kHost}});
    EXPECT_EQ(detector->queryMachineName("127.0.0.1", port, 200), "");
    EXPECT_TRUE(logged(LogLevel::Warn, "Query timeout for " + target));
    EXPECT_EQ(machine.queriesReceived(), 3);
    machine.setReplies({});
    logs.clear();
    EXPECT_EQ(detector->queryMachineName("127.0.0.1", port, 50), "");
    EXPECT_TRUE(logged(LogLevel::Warn, "Query timeout for " + target));
    EXPECT_EQ(machine.queriesReceived(), 4);
}

} // namespace

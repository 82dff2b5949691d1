// The discovery service's network side on loopback: a run takes the
// machines the host's detector recorded in its window (each announcement
// speaking for its own sender), lets the later announcement of a machine
// win, drops the machines not heard for a minute, adds the Bluetooth
// source's entries when the window ends and reports the run's counts.

#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/MachineDetector.h"
#include "tests/base/LogCollector.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakemachine/FakeMachineUdp.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QHostAddress kHost(QStringLiteral("127.0.0.1"));
const QHostAddress kMachine(QStringLiteral("127.0.0.2"));

class NetworkDiscovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.localPort = 0;
        detector = std::make_unique<MachineDetector>(settings);
        ASSERT_TRUE(detector->ensureBound());
        service.setMachineDetector(detector.get());
    }

    void announce(const QByteArray& data, const QHostAddress& from = kMachine)
    {
        machine.announce(data, from, kHost, detector->boundPort());
    }

    DeviceLinkSettings settings;
    std::unique_ptr<MachineDetector> detector;
    DeviceDiscoveryService service;
    FakeMachineUdp machine;
};

} // namespace

TEST_F(NetworkDiscovery, NoModeWarnsAndStartsNothing)
{
    QSignalSpy started(&service, &DeviceDiscoveryService::discoveryStarted);
    LogCollector log;
    service.startDiscovery(0, 1000);
    EXPECT_EQ(log.count("DeviceDiscoveryService: No discovery modes specified"), 1);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(service.isDiscovering());
}

TEST_F(NetworkDiscovery, AWindowKeepsTheMachinesThatSpeakForThemselves)
{
    auto steady = std::make_shared<ManualClock>(0);
    detector->setWallClock([steady] { return 1'700'000'000'000 + steady->now(); });
    detector->setClock(steady);
    QSignalSpy completed(&service, &DeviceDiscoveryService::scanCompleted);
    service.startDiscovery(DeviceDiscoveryService::Network, 60000);
    ASSERT_TRUE(service.isDiscovering());
    announce(FakeMachineUdp::fields("Shop", "127.0.0.2", 2222, true, "Run"));
    announce(FakeMachineUdp::fields("Shop", "127.0.0.2", 2222, false, "Idle"));
    // Another's address and too few fields: not counted.
    announce(FakeMachineUdp::fields("Mill", "127.0.0.9", 2222, false));
    announce("Lathe,127.0.0.2,2222");
    announce(FakeMachineUdp::fields("", "127.0.0.2", 2223, false));
    announce(FakeMachineUdp::fields("Router", "127.0.0.2", 80, false));
    ASSERT_TRUE(testwait::pumpUntil("all datagrams read",
                                    [&] { return service.announcementsHeard() >= 4; }));
    service.finishDiscovery();
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(completed.at(0).at(1).toInt(), 3);

    // One machine per address and port; equal ranks sort by name.
    const std::vector<DiscoveredDevice> found = service.getDevicesByType(ConnectionType::WiFi);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "");
    const DiscoveredDevice& router = found[1];
    const DiscoveredDevice& shop = found[2];
    EXPECT_EQ(router.name, "Router");
    EXPECT_EQ(router.address, "127.0.0.2:80");
    EXPECT_EQ(shop.name, "Shop");
    EXPECT_EQ(shop.ipAddress, "127.0.0.2");
    EXPECT_FALSE(shop.isBusy);           // the later announcement wins
    EXPECT_EQ(shop.machineState, "Run"); // the first one's extra field stays
    EXPECT_EQ(shop.id, "NETWORK-127.0.0.2-2222");

    // A minute later only Shop speaks: the machines not heard for over
    // 60 s leave the list.
    steady->advance(61'000);
    service.startDiscovery(DeviceDiscoveryService::Network, 60000);
    announce(FakeMachineUdp::fields("Shop", "127.0.0.2", 2222, false));
    ASSERT_TRUE(testwait::pumpUntil("heard", [&] { return service.announcementsHeard() >= 1; }));
    service.finishDiscovery();
    ASSERT_EQ(completed.count(), 2);
    EXPECT_EQ(completed.at(1).at(2).toInt(), 2);
    ASSERT_EQ(service.getDevicesByType(ConnectionType::WiFi).size(), 1u);
}

TEST_F(NetworkDiscovery, BluetoothEntriesComeFromTheSourceAndGoByKind)
{
    DiscoveredDevice drill;
    drill.name = "Orvik_Drill";
    drill.address = "AA:01";
    service.setBluetoothSource([&] { return std::vector<DiscoveredDevice>{drill}; });
    service.startDiscovery(DeviceDiscoveryService::Network | DeviceDiscoveryService::Bluetooth,
                           60000);
    announce(FakeMachineUdp::fields("Shop", "127.0.0.2", 2222, false));
    ASSERT_TRUE(testwait::pumpUntil("heard", [&] { return service.announcementsHeard() >= 1; }));
    service.finishDiscovery();
    const std::vector<DiscoveredDevice> ble = service.getDevicesByType(ConnectionType::BlueTooth);
    ASSERT_EQ(ble.size(), 1u);
    EXPECT_EQ(ble[0].name, "Orvik_Drill");
    EXPECT_EQ(service.deviceCount(), 2);

    service.clearAppointTypeDevice(ConnectionType::BlueTooth);
    EXPECT_TRUE(service.getDevicesByType(ConnectionType::BlueTooth).empty());
    EXPECT_EQ(service.getDevicesByType(ConnectionType::WiFi).size(), 1u);
}

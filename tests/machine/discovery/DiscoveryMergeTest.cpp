// The discovery service's merged list: discoveries of each kind and the
// order of their signals, merging and its batches, the default filter and
// order, expiry and the counts a scan reports.
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/SerialPortScanner.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Service = DeviceDiscoveryService;
// Feeds the discovery service from hand-filled sources and checks the single list they are merged
// into, together with the order of its signals. USB and serial are listed inside startDiscovery,
// while a network window stays open until a test finishes or stops it. Separately from the scan
// signals, list changes queue up and are delivered in batches from the event loop. Time is driven
// by hand: a wall clock stamps when a device was last seen and a steady clock measures its age, so
// both have to be considered when a test moves time.
constexpr int64_t kNow = 1'700'000'000;

// The port number is the sole difference between two of these, and it goes into the port path and
// device id: port 2 gives "USB_303a_4002_1_2_0".
QUsbDeviceInfo usbMachine(quint8 port)
{
    QUsbDeviceInfo info;
    info.setVid(0x303A);
    info.setPid(0x4002);
    info.setBus(1);
    info.setPort(port);
    info.setPortPath(QString::number(port));
    info.setInterfaceNumber(0);
    info.setEndpointIn(0x81);
    info.setEndpointOut(0x01);
    info.setProduct(QStringLiteral("Mill"));
    info.setDeviceId(QStringLiteral("USB_303a_4002_1_%1_0").arg(port));
    return info;
}

// Takes the ids from the scanner's own constants, so the port still counts as a bridge if those
// change.
SerialPortInfo bridgePort(const std::string& name)
{
    SerialPortInfo info;
    info.portName = name;
    info.vendorId = SerialPortScanner::kBridgeVendorId;
    info.productId = SerialPortScanner::kBridgeProductId;
    return info;
}

// Builds a list entry directly, bypassing conversion. Entries share one lastSeen and the default
// priority unless a test sets them, so the difference under test is the one that shows.
DiscoveredDevice entry(const std::string& id, ConnectionType type, const std::string& name)
{
    DiscoveredDevice device;
    device.id = id;
    device.type = type;
    device.name = name;
    device.lastSeen = kNow;
    return device;
}

// Keeps the given order, so a comparison checks sorting as well as content.
std::vector<std::string> names(const std::vector<DiscoveredDevice>& devices)
{
    std::vector<std::string> all;
    for (const DiscoveredDevice& device : devices)
        all.push_back(device.name);
    return all;
}

class DiscoveryMerge : public ::testing::Test
{
protected:
    DiscoveryMerge()
    {
        // Comes first because the Qt objects made below need an application to exist.
        machine_test::ensureCoreApplication();
        // Port 0 lets the system pick a free port, and the loopback address keeps the tests off
        // the real network.
        settings.localPort = 0;
        settings.listenAddress = QHostAddress(QStringLiteral("127.0.0.1"));
        detector = std::make_unique<MachineDetector>(settings);
        // This clock counts in milliseconds: kNow is in seconds, hence the factor of 1000, and
        // advancing the steady clock by 61'000 moves it by 61 s.
        detector->setWallClock([this] { return kNow * 1000 + steady->now(); });
        detector->setClock(steady);
        service = std::make_unique<Service>();
        service->setMachineDetector(detector.get());
        // The lister reads the member at the time of the call, so a test changes what is plugged
        // in by assigning to usb between scans.
        service->setUsbLister([this] { return usb; });
        service->serialDiscoverer()->setEnumerator([this] { return serial; });
        // The order in which the service speaks.
        QObject::connect(service.get(), &Service::discoveryStarted,
                         [this](int modes) { said.push_back("started " + std::to_string(modes)); });
        QObject::connect(service.get(), &Service::discoveryStopped,
                         [this](int modes) { said.push_back("stopped " + std::to_string(modes)); });
        QObject::connect(service.get(), &Service::scanCompleted,
                         [this](int total, int added, int removed) {
                             said.push_back("completed " + std::to_string(total) + "/" +
                                            std::to_string(added) + "/" + std::to_string(removed));
                         });
        QObject::connect(service.get(), &Service::discoveryProgress,
                         [this](int current, int total, ConnectionType type) {
                             said.push_back("progress " + std::to_string(current) + "/" +
                                            std::to_string(total) + " " +
                                            Service::connectionTypeToString(type));
                         });
    }
    // The service must go before the members its callbacks use. The lists usb, serial and said are
    // declared after it and would otherwise be destroyed first, leaving a signal or listing during
    // teardown to touch dead vectors.
    ~DiscoveryMerge() override { service.reset(); }

    void announce(const std::string& name, int port, bool busy = false)
    {
        detector->processAnnouncement(QByteArray::fromStdString(name + ",10.0.0.5," +
                                                                std::to_string(port) + "," +
                                                                (busy ? "1" : "0")),
                                      QStringLiteral("10.0.0.5"));
    }

    // Ages run on it; the wall clock (lastSeen) moves with it.
    std::shared_ptr<ManualClock> steady = std::make_shared<ManualClock>(0);
    DeviceLinkSettings settings;
    std::unique_ptr<MachineDetector> detector;
    std::unique_ptr<Service> service;
    QList<QUsbDeviceInfo> usb;
    std::vector<SerialPortInfo> serial;
    std::vector<std::string> said;
};

TEST_F(DiscoveryMerge, NoModeWarnsAndSaysNothing)
{
    service->startDiscovery(Service::DISCOVERY_NONE, 1000);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(service->isDiscovering());
    // Stopping an idle service does nothing either.
    service->stopDiscovery(Service::DISCOVERY_ALL);
    EXPECT_TRUE(said.empty());
}

TEST_F(DiscoveryMerge, UsbAndSerialEndBeforeTheyAreAnnouncedStarted)
{
    usb = {usbMachine(2)};
    serial = {bridgePort("ttyUSB0")};
    // Modes are bits: USB is 2 and serial 4, hence "started 6". The stop signal carries 15, the
    // full mask, whichever modes were asked for. The completion counts one device because it is
    // sent after the serial entry is merged and before the USB one.
    service->startDiscovery(Service::DISCOVERY_USB | Service::DISCOVERY_SERIAL, 20);
    EXPECT_FALSE(service->isDiscovering());
    // A full serial rescan reports its ports as updated, which adds them
    // without progress of their own.
    EXPECT_EQ(said, (std::vector<std::string>{"progress 1/2 Serial", "stopped 15",
                                              "completed 1/1/0", "progress 2/2 USB", "started 6"}));
    EXPECT_EQ(service->deviceCountByType(ConnectionType::USB), 1);
    EXPECT_EQ(service->deviceCountByType(ConnectionType::SerialPort), 1);

    // The next USB listing drops what the finder no longer gives.
    usb.clear();
    said.clear();
    service->startDiscovery(Service::DISCOVERY_USB, 20);
    EXPECT_EQ(service->deviceCountByType(ConnectionType::USB), 0);
    // A USB listing on its own sends neither a stop nor a completion, and dropping an entry
    // reports no progress.
    EXPECT_EQ(said, (std::vector<std::string>{"started 2"}));
}

TEST_F(DiscoveryMerge, ANetworkWindowMergesTheMachinesHeardWithinAMinute)
{
    service->startDiscovery(Service::DISCOVERY_NETWORK, 3000);
    ASSERT_TRUE(service->isDiscovering());
    EXPECT_TRUE(detector->isDiscovering());
    EXPECT_EQ(detector->discoveryWindowMs(), 3000);
    announce("Shop", 2222);
    announce("Mill", 2223, true);
    service->finishDiscovery(); // as if the window ran out
    EXPECT_EQ(said,
              (std::vector<std::string>{"started 1", "progress 1/1 WiFi", "progress 2/2 WiFi",
                                        "progress 2/3 WiFi", "stopped 15", "completed 2/2/0"}));
    // The busy machine is left out of the filtered queries only.
    EXPECT_EQ(names(service->getDevicesByType(ConnectionType::WiFi)),
              std::vector<std::string>{"Shop"});
    // Neither this query nor the sorted one below applies the filter, so the busy machine is in
    // both.
    EXPECT_EQ(service->getAllDevices().size(), 2u);
    EXPECT_EQ(names(service->getSortedDevices()), (std::vector<std::string>{"Shop", "Mill"}));

    // Later, only Shop was heard within the last minute.
    steady->advance(61'000);
    said.clear();
    service->startDiscovery(Service::DISCOVERY_NETWORK, 3000);
    announce("Shop", 2222);
    service->finishDiscovery();
    // The completion reads total/added/removed. Shop was already listed, so nothing is added;
    // Mill, last heard 61 s ago, is the one removed.
    EXPECT_EQ(said, (std::vector<std::string>{"started 1", "progress 2/2 WiFi", "progress 1/2 WiFi",
                                              "stopped 15", "completed 1/0/1"}));

    // A machine reported lost leaves the list, and counts as new when heard again.
    detector->cleanupOfflineMachines(0);
    // Shop was heard at the present instant, so its age was zero. A second later it is past the
    // limit of zero.
    steady->advance(1000);
    detector->cleanupOfflineMachines(0);
    EXPECT_EQ(service->deviceCount(), 0);
    service->startDiscovery(Service::DISCOVERY_NETWORK, 3000);
    // The signals are cleared after this announcement, but it still counts as added: the counts
    // run from the start of the scan.
    announce("Shop", 2222);
    said.clear();
    service->finishDiscovery();
    EXPECT_EQ(said.back(), "completed 1/1/0");
}

TEST_F(DiscoveryMerge, ARefreshStartsADiscoveryOrRenewsTheRunningOnesParts)
{
    // A refresh takes no duration of its own, so the window it opens has this length.
    service->setDefaultDiscoveryDuration(7000);
    service->refreshDevices(Service::DISCOVERY_NETWORK);
    EXPECT_TRUE(service->isDiscovering());
    EXPECT_EQ(detector->discoveryWindowMs(), 7000);
    EXPECT_EQ(said, std::vector<std::string>{"started 1"});

    // While it runs: a fresh window, and the USB listing queued, without
    // signals of its own.
    usb = {usbMachine(2)};
    said.clear();
    service->refreshDevices(Service::DISCOVERY_NETWORK | Service::DISCOVERY_USB);
    EXPECT_TRUE(detector->isDiscovering());
    // Still zero: the listing waits for the event loop, which has not run since the refresh.
    EXPECT_EQ(service->deviceCountByType(ConnectionType::USB), 0);
    ASSERT_TRUE(testwait::pumpUntil("the queued USB listing", [&] {
        return service->deviceCountByType(ConnectionType::USB) == 1;
    }));
    EXPECT_EQ(said, std::vector<std::string>{"progress 1/1 USB"});
}

TEST_F(DiscoveryMerge, StoppingADiscoveryCompletesItOnce)
{
    service->startDiscovery(Service::DISCOVERY_NETWORK, 60000);
    said.clear();
    service->stopDiscovery(Service::DISCOVERY_ALL);
    EXPECT_EQ(said, (std::vector<std::string>{"stopped 15", "completed 0/0/0"}));
    EXPECT_FALSE(service->isDiscovering());
    EXPECT_FALSE(detector->isDiscovering());
}

TEST_F(DiscoveryMerge, BluetoothEntriesComeFromTheSourceAtTheWindowsEnd)
{
    DiscoveredDevice drill = Service::convertToBleDevice("AA:01", "Orvik_Drill", -50);
    // The source holds drill by reference and is asked when the window ends, so drill has to live
    // until finishDiscovery returns.
    service->setBluetoothSource([&drill] { return std::vector<DiscoveredDevice>{drill}; });
    service->startDiscovery(Service::DISCOVERY_NETWORK | Service::DISCOVERY_BLUETOOTH, 4000);
    // Empty while the window is open, although the source could already give the drill.
    EXPECT_TRUE(service->getDevicesByType(ConnectionType::BlueTooth).empty());
    service->finishDiscovery();
    EXPECT_EQ(names(service->getDevicesByType(ConnectionType::BlueTooth)),
              std::vector<std::string>{"Orvik_Drill"});
    EXPECT_EQ(said.back(), "completed 1/1/0");
}

// Two sightings count as equal even when address and signal strength differ. Such a merge returns
// false, queues nothing and leaves the stored values alone, so a fluctuating signal doesn't flood
// the list with changes.
TEST_F(DiscoveryMerge, AnEqualMergeQueuesNothingAndKeepsTheStoredEntry)
{
    DiscoveredDevice device = entry("AA:01", ConnectionType::BlueTooth, "Drill");
    device.address = "AA:01";
    device.rssi = -50;
    EXPECT_TRUE(service->addOrUpdateDevice(device));
    EXPECT_EQ(service->pendingChangeCount(), 1u);
    device.address = "elsewhere";
    device.rssi = -80;
    EXPECT_FALSE(service->addOrUpdateDevice(device));
    EXPECT_EQ(service->pendingChangeCount(), 1u);
    EXPECT_EQ(service->getDeviceById("AA:01").rssi, -50);
    EXPECT_EQ(service->getDeviceById("AA:01").address, "AA:01");
    // One second later is enough to make it an update, and then the whole record is taken over:
    // the strength goes from -50 to -80.
    device.lastSeen += 1;
    EXPECT_TRUE(service->addOrUpdateDevice(device));
    EXPECT_EQ(service->getDeviceById("AA:01").rssi, -80);

    EXPECT_FALSE(service->addOrUpdateDevice(DiscoveredDevice{})); // no id
    QSignalSpy status(service.get(), &Service::deviceStatusChanged);
    // Returns true when the flag really changes, and the signal goes with that. Repeating the
    // value or naming an unknown id does neither, hence the single signal below.
    EXPECT_TRUE(service->markDeviceBusy("AA:01", true));
    EXPECT_FALSE(service->markDeviceBusy("AA:01", true));
    EXPECT_FALSE(service->markDeviceBusy("nobody", true));
    EXPECT_EQ(status.count(), 1);
    // An unknown id yields a default record, so callers test for an empty id.
    EXPECT_TRUE(service->getDeviceById("nobody").id.empty());
    EXPECT_FALSE(service->removeDevice("nobody"));
    EXPECT_FALSE(service->updateDeviceLastSeen("nobody"));
}

// Entries go in out of order so that the result can't come from insertion. Kinds are grouped as
// USB, serial, WiFi, Bluetooth; within WiFi the idle machine with priority 10 precedes the busy
// one with 1, and USB entries go by name, "Ab" before "Abc" before "B".
TEST_F(DiscoveryMerge, TheDefaultOrderAndFilter)
{
    DiscoveredDevice idle = entry("n1", ConnectionType::WiFi, "Idle");
    idle.priority = 10;
    DiscoveredDevice busy = entry("n2", ConnectionType::WiFi, "Busy");
    busy.priority = 1;
    busy.isBusy = true;
    for (const DiscoveredDevice& device :
         {entry("b1", ConnectionType::BlueTooth, "Ble"), busy, idle,
          entry("s1", ConnectionType::SerialPort, "Serial"), entry("u1", ConnectionType::USB, "B"),
          entry("u2", ConnectionType::USB, "Abc"), entry("u3", ConnectionType::USB, "Ab")})
        service->addOrUpdateDevice(device);
    EXPECT_EQ(names(service->getSortedDevices()),
              (std::vector<std::string>{"Ab", "Abc", "B", "Serial", "Idle", "Busy", "Ble"}));
    EXPECT_EQ(names(service->getFilteredDevices()),
              (std::vector<std::string>{"Ab", "Abc", "B", "Serial", "Idle", "Ble"}));
    EXPECT_FALSE(service->passesFilter(busy));

    // A filter that accepts everything brings the busy machine back, so the default is replaced,
    // not added to.
    service->setFilter([](const DiscoveredDevice&) { return true; });
    EXPECT_EQ(service->getDevicesByType(ConnectionType::WiFi).size(), 2u);
    // Null restores the default filter; it does not turn filtering off, so one WiFi entry is left.
    service->setFilter(nullptr); // the default again
    EXPECT_EQ(service->getDevicesByType(ConnectionType::WiFi).size(), 1u);
    EXPECT_EQ(service->deviceCounts().at(ConnectionType::USB), 3);
}

// Queued changes don't cancel each other. A listener hears of the device and then of its loss, in
// that order, with one list signal for the batch.
TEST_F(DiscoveryMerge, AddedThenRemovedInOneBatch)
{
    QSignalSpy changed(service.get(), &Service::deviceListChanged);
    std::vector<std::string> delivered;
    QObject::connect(service.get(), &Service::deviceDiscovered,
                     [&](const DiscoveredDevice& d) { delivered.push_back("found " + d.id); });
    QObject::connect(service.get(), &Service::deviceLost,
                     [&](const std::string& id) { delivered.push_back("lost " + id); });
    service->addOrUpdateDevice(entry("u1", ConnectionType::USB, "Mill"));
    EXPECT_TRUE(service->removeDevice("u1"));
    ASSERT_TRUE(testwait::pumpUntil("a batch", [&] { return changed.count() == 1; }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"found u1", "lost u1"}));
    EXPECT_EQ(service->pendingChangeCount(), 0u);
}

TEST_F(DiscoveryMerge, AgesOnTheServicesClock)
{
    int64_t now = kNow;
    // The service's wall clock is in seconds, unlike the detector's. Both clocks stand still in
    // this test, so ages come from the lastSeen values alone.
    service->setWallClock([&now] { return now; });
    service->setClock(std::make_shared<ManualClock>(0));
    DiscoveredDevice fresh = entry("u1", ConnectionType::USB, "Fresh");
    DiscoveredDevice older = entry("u2", ConnectionType::USB, "Older");
    older.lastSeen = kNow - 1;
    DiscoveredDevice stale = entry("u3", ConnectionType::USB, "Stale");
    stale.lastSeen = kNow - 61;
    for (const DiscoveredDevice& device : {fresh, older, stale})
        service->addOrUpdateDevice(device);
    // The age limit is inclusive: with 0 an entry seen this second still counts, and with 1 the
    // one seen a second ago joins it.
    EXPECT_EQ(names(service->getOnlineDevices(0)), std::vector<std::string>{"Fresh"});
    EXPECT_EQ(service->getOnlineDevices(1).size(), 2u);
    // Stale is 61 s old and goes, being past the limit of 60; the other two are 0 and 1 s old and
    // stay.
    service->cleanupExpiredDevices(60);
    EXPECT_FALSE(service->hasDevice("u3"));
    EXPECT_EQ(service->deviceCount(), 2);

    // Clearing all resets the counts a scan reports; clearing a kind does not.
    service->startDiscovery(Service::DISCOVERY_NETWORK, 60000);
    service->addOrUpdateDevice(entry("u4", ConnectionType::USB, "New"));
    // Total 0 but added 1: the cleared entry leaves the list, while its addition stays counted and
    // its clearing is not counted as a removal.
    service->clearAppointTypeDevice(ConnectionType::USB);
    said.clear();
    service->stopDiscovery(Service::DISCOVERY_ALL);
    EXPECT_EQ(said.back(), "completed 0/1/0");
    service->startDiscovery(Service::DISCOVERY_NETWORK, 60000);
    service->addOrUpdateDevice(entry("u5", ConnectionType::USB, "New"));
    service->clearAllDevices();
    said.clear();
    service->stopDiscovery(Service::DISCOVERY_ALL);
    EXPECT_EQ(said.back(), "completed 0/0/0");
}

// Age is measured on the steady clock from when the entry was added, so correcting the system time
// can neither expire a present device nor keep an absent one.
TEST_F(DiscoveryMerge, AWallClockStepNeitherDropsNorKeepsADevice)
{
    int64_t wall = kNow;
    service->setWallClock([&wall] { return wall; });
    auto steadyClock = std::make_shared<ManualClock>(0);
    // Set before the device is added, so that its age starts at 0 on this clock.
    service->setClock(steadyClock);
    service->addOrUpdateDevice(entry("u1", ConnectionType::USB, "Mill"));
    wall += 3600; // the wall clock set an hour ahead
    // By lastSeen alone the device would now look 3600 s old and be swept.
    service->cleanupExpiredDevices(Service::kNetworkSweepAgeSeconds);
    EXPECT_TRUE(service->hasDevice("u1"));
    EXPECT_EQ(service->getOnlineDevices(Service::kNetworkSweepAgeSeconds).size(), 1u);
    // The wall clock now stands 3600 s before lastSeen. Going by it, the age would be negative and
    // the entry would outlast the sweep; the 61 steady seconds below are what expire it.
    wall -= 7200; // then an hour behind: the device still ages
    steadyClock->advance(61'000);
    EXPECT_TRUE(service->getOnlineDevices(Service::kNetworkSweepAgeSeconds).empty());
    service->cleanupExpiredDevices(Service::kNetworkSweepAgeSeconds);
    EXPECT_FALSE(service->hasDevice("u1"));
}

} // namespace

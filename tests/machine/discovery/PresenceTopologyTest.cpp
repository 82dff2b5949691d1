// The USB presence service over the scripted bus: what a scan lists, how
// generations last, full refreshes, departures and replugs, the details
// rules and the two monitoring errors.
#include "machine/discovery/UsbPresenceService.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakeusb/FakeUsbPresence.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using usbtest::FakeDeviceSpec;

FakeDeviceSpec machineAt(uint8_t port)
{
    FakeDeviceSpec spec =
        FakeDeviceSpec::bulk(0x303A, 0x4002, 1, port, "SN" + std::to_string(port));
    spec.portChain = {1, port};
    return spec;
}

class PresenceTopology : public ::testing::Test
{
protected:
    PresenceTopology() { machine_test::ensureCoreApplication(); }
    ~PresenceTopology() override { service.reset(); }

    void startService()
    {
        service = std::make_unique<UsbPresenceService>(usbtest::presenceLibusbOf(bus));
        topology =
            std::make_unique<QSignalSpy>(service.get(), &UsbPresenceService::topologyChanged);
        errors = std::make_unique<QSignalSpy>(service.get(), &UsbPresenceService::monitoringError);
    }
    // More passes of the thread (at least one begun after the call), their
    // scans merged.
    testing::AssertionResult passes(int count = 2)
    {
        const int target = service->passCount() + count + 1;
        service->requestScan(false);
        const auto done = testwait::pumpUntil("passes of the presence thread", [&] {
            if (service->passCount() < target) {
                service->requestScan(false);
                return false;
            }
            return true;
        });
        QCoreApplication::processEvents();
        return done;
    }
    testing::AssertionResult snapshotOf(int count)
    {
        return testwait::pumpUntil("the snapshot", [&] {
            service->requestScan(false);
            return service->hasSnapshot() && service->devices().size() == count;
        });
    }

    usbtest::FakeUsbBus bus;
    std::unique_ptr<UsbPresenceService> service;
    std::unique_ptr<QSignalSpy> topology;
    std::unique_ptr<QSignalSpy> errors;
};

TEST_F(PresenceTopology, TheFirstEmptyScanSignalsOnceAndLaterOnesNothing)
{
    bus.setHotplugCapable(true);
    startService();
    ASSERT_TRUE(snapshotOf(0));
    EXPECT_EQ(topology->count(), 1);
    ASSERT_TRUE(passes());
    EXPECT_EQ(topology->count(), 1);
    EXPECT_EQ(errors->count(), 0);
    EXPECT_EQ(bus.hotplugRegistrations(), 1);
}

TEST_F(PresenceTopology, AStayingMachineKeepsItsGenerationAndAFullRefreshDrawsAnew)
{
    bus.setHotplugCapable(true);
    bus.plug(machineAt(2));
    startService();
    ASSERT_TRUE(snapshotOf(1));
    const UsbPresenceDevice first = service->devices().at(0);
    EXPECT_EQ(first.portKey, QStringLiteral("1:1.2"));
    EXPECT_GT(first.generation, 0);
    EXPECT_EQ(first.info.product(), QStringLiteral("Unknown USB Device"));
    EXPECT_EQ(first.info.endpointIn(), 0x81);
    EXPECT_EQ(first.info.endpointOut(), 0x02);
    EXPECT_EQ(first.info.rawDescriptor().value("alternateSetting").toInt(), 0);
    const int signalled = topology->count();

    QUsbDeviceInfo named = first.info;
    named.setProduct(QStringLiteral("Mill"));
    service->mergeDetails({named});
    ASSERT_TRUE(passes());
    EXPECT_EQ(service->devices().at(0).generation, first.generation);
    EXPECT_EQ(service->devices().at(0).info.product(), QStringLiteral("Mill")); // survives
    EXPECT_EQ(topology->count(), signalled);

    service->requestScan(true);
    ASSERT_TRUE(testwait::pumpUntil("the full refresh", [&] {
        return service->devices().at(0).generation != first.generation;
    }));
    EXPECT_EQ(service->devices().at(0).info.product(), QStringLiteral("Unknown USB Device"));
    EXPECT_EQ(topology->count(), signalled + 1);
}

TEST_F(PresenceTopology, AMovedMachineGoesUnderItsNewKey)
{
    bus.setHotplugCapable(true);
    const int device = bus.plug(machineAt(2));
    startService();
    ASSERT_TRUE(snapshotOf(1));
    const qint64 before = service->devices().at(0).generation;
    const int signalled = topology->count();
    bus.unplug(device);
    bus.plug(machineAt(3));
    ASSERT_TRUE(testwait::pumpUntil("the move", [&] {
        service->requestScan(false);
        return service->devices().size() == 1 &&
               service->devices().at(0).portKey == QStringLiteral("1:1.3");
    }));
    EXPECT_GT(service->devices().at(0).generation, before);
    EXPECT_GT(topology->count(), signalled);
}

TEST_F(PresenceTopology, AReplugWithoutHotPlugShowsAsANewAddress)
{
    bus.setHotplugCapable(false);
    const int device = bus.plug(machineAt(2));
    startService();
    ASSERT_TRUE(snapshotOf(1));
    const UsbPresenceDevice first = service->devices().at(0);
    bus.unplug(device);
    bus.plug(machineAt(2)); // the same port, between two polls
    ASSERT_TRUE(testwait::pumpUntil("the replug", [&] {
        service->requestScan(false);
        return service->devices().size() == 1 &&
               service->devices().at(0).deviceAddress != first.deviceAddress;
    }));
    EXPECT_GT(service->devices().at(0).generation, first.generation);
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), UsbPresenceService::hotplugUnavailableText());
    EXPECT_EQ(UsbPresenceService::hotplugUnavailableText(),
              QStringLiteral("USB event notifications unavailable; using topology polling."));
}

TEST_F(PresenceTopology, AnUnreadablePortPathDropsTheWholeScan)
{
    bus.setHotplugCapable(true);
    bus.plug(machineAt(2));
    FakeDeviceSpec placeless = machineAt(3);
    placeless.portChain.clear();
    const int unreadable = bus.plug(placeless);
    startService();
    ASSERT_TRUE(passes(3));
    EXPECT_FALSE(service->hasSnapshot());
    EXPECT_EQ(topology->count(), 0);
    bus.unplug(unreadable);
    ASSERT_TRUE(snapshotOf(1));
}

TEST_F(PresenceTopology, ASettingWithoutBulkOutIsNotListed)
{
    bus.setHotplugCapable(true);
    FakeDeviceSpec inOnly = machineAt(2);
    inOnly.configs[0].interfaces[0][0].endpoints = {{0x81, LIBUSB_TRANSFER_TYPE_BULK},
                                                    {0x03, LIBUSB_TRANSFER_TYPE_INTERRUPT}};
    bus.plug(inOnly);
    FakeDeviceSpec other = machineAt(4);
    other.pid = 0x1001; // another product
    bus.plug(other);
    startService();
    ASSERT_TRUE(snapshotOf(0));
    ASSERT_TRUE(passes());
    EXPECT_TRUE(service->devices().isEmpty());
}

TEST_F(PresenceTopology, NoLibusbMeansNoMonitoring)
{
    bus.setInitError(LIBUSB_ERROR_OTHER);
    startService();
    ASSERT_TRUE(testwait::pumpUntil("the error", [&] { return errors->count() == 1; }));
    EXPECT_EQ(
        errors->at(0).at(0).toString(),
        QStringLiteral("USB monitoring initialization failed; retaining the existing scanner."));
    ASSERT_TRUE(testwait::pumpUntil("the thread's end", [&] { return !service->isRunning(); }));
    service->requestScan(true);
    EXPECT_FALSE(service->hasSnapshot());
}

// The merge and the details on the owner thread, with a thread that ended
// at once (no libusb), so only the test's snapshots arrive.
class PresenceTopologyMerge : public PresenceTopology
{
protected:
    void SetUp() override
    {
        bus.setInitError(LIBUSB_ERROR_OTHER);
        startService();
        ASSERT_TRUE(testwait::pumpUntil("the thread's end", [&] { return !service->isRunning(); }));
    }
    static UsbPresenceDevice scanned(quint8 port, quint8 interfaceNumber, quint8 address = 5)
    {
        UsbPresenceDevice device;
        device.info.setVid(0x303A);
        device.info.setPid(0x4002);
        device.info.setBus(1);
        device.info.setPortPath(QString::number(port));
        device.info.setInterfaceNumber(interfaceNumber);
        device.info.setEndpointIn(0x81);
        device.info.setEndpointOut(0x02);
        device.info.setProduct(QStringLiteral("Unknown USB Device"));
        device.info.setRawDescriptor({{QStringLiteral("alternateSetting"), 0}});
        device.portKey = UsbPresenceService::portKey(device.info);
        device.deviceAddress = address;
        return device;
    }
    static QUsbDeviceInfo details(quint8 port, quint8 interfaceNumber, const QString& product)
    {
        QUsbDeviceInfo info = scanned(port, interfaceNumber).info;
        info.setProduct(product);
        info.setRawDescriptor({});
        return info;
    }
};

TEST_F(PresenceTopologyMerge, DetailsAreCachedAlwaysAndAppliedOnlyWhenNamedAndOfTheInterface)
{
    // Merged before the first scan: taken by that scan's entry.
    service->mergeDetails({details(2, 0, QStringLiteral("Early"))});
    service->applySnapshot({scanned(2, 0)}, {}, false);
    EXPECT_EQ(service->devices().at(0).info.product(), QStringLiteral("Early"));
    EXPECT_EQ(service->devices().at(0).info.rawDescriptor().value("alternateSetting"), 0);

    QSignalSpy changed(service.get(), &UsbPresenceService::detailsChanged);
    const struct
    {
        const char* what;
        QUsbDeviceInfo record;
        QString expected;
    } cases[] = {
        {"unread", details(2, 0, QStringLiteral("Unknown USB Device")), QStringLiteral("Early")},
        {"empty", details(2, 0, QString()), QStringLiteral("Early")},
        {"another interface", details(2, 1, QStringLiteral("Saw")), QStringLiteral("Early")},
        {"named", details(2, 0, QStringLiteral("Mill")), QStringLiteral("Mill")},
    };
    for (const auto& c : cases) {
        service->mergeDetails({c.record});
        EXPECT_EQ(service->devices().at(0).info.product(), c.expected) << c.what;
    }
    service->mergeDetails({});
    EXPECT_EQ(changed.count(), 5);

    // After the first merge a changed entry does not take cached details.
    service->mergeDetails({details(3, 0, QStringLiteral("Cached"))});
    service->applySnapshot({scanned(2, 0), scanned(3, 0)}, {}, false);
    EXPECT_EQ(service->devices().at(1).info.product(), QStringLiteral("Unknown USB Device"));
}

TEST_F(PresenceTopologyMerge, DeparturesAndNewAddressesDrawNewGenerations)
{
    QSignalSpy topology(service.get(), &UsbPresenceService::topologyChanged);
    service->applySnapshot({scanned(2, 0), scanned(5, 0)}, {}, false);
    const qint64 at2 = service->devices().at(0).generation;
    const qint64 at5 = service->devices().at(1).generation;
    EXPECT_NE(at2, at5);
    service->applySnapshot({scanned(2, 0), scanned(5, 0)}, {}, false);
    EXPECT_EQ(topology.count(), 1);
    EXPECT_EQ(service->devices().at(0).generation, at2);

    // A departure reported by hot-plug, back at the same address.
    service->applySnapshot({scanned(2, 0), scanned(5, 0)}, {QStringLiteral("1:2")}, false);
    EXPECT_NE(service->devices().at(0).generation, at2);
    EXPECT_EQ(service->devices().at(1).generation, at5);
    // A new device address at the same port.
    service->applySnapshot({scanned(2, 0), scanned(5, 0, 9)}, {}, false);
    EXPECT_NE(service->devices().at(1).generation, at5);
    // Gone.
    service->applySnapshot({scanned(2, 0)}, {}, false);
    EXPECT_EQ(service->devices().size(), 1);
    EXPECT_EQ(topology.count(), 4);
}

// The program's one presence service: the bus is watched by one thread,
// which scans where a hot-plug notice says something changed, and polls
// only where libusb has no notices.
class UsbPresenceShared : public PresenceTopology
{
protected:
    // The thread reads the clock until the service has gone.
    ~UsbPresenceShared() override { service.reset(); }

    void startClockedService()
    {
        service = std::make_unique<UsbPresenceService>(usbtest::presenceLibusbOf(bus), clock);
    }
    // Moves the clock past the poll interval (short of a stall) and lets
    // the thread wake twice with it.
    testing::AssertionResult secondsPass(int times)
    {
        for (int i = 0; i < times; ++i) {
            clock->advance(UsbPresenceService::kScanIntervalMs + UsbPresenceService::kWaitMs);
            const int target = service->wakeCount() + 2;
            if (!testwait::pollUntil("the presence thread to wake",
                                     [&] { return service->wakeCount() >= target; }))
                return testing::AssertionFailure() << "the thread did not wake";
        }
        return testing::AssertionSuccess();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
};

TEST_F(UsbPresenceShared, WithHotPlugTheBusIsScannedAtANoticeAndNotPolled)
{
    bus.setHotplugCapable(true);
    startClockedService();
    ASSERT_TRUE(testwait::pumpUntil("the first scan", [&] { return service->hasSnapshot(); }));
    const int listed = bus.deviceListCalls();
    ASSERT_TRUE(secondsPass(5));
    EXPECT_EQ(bus.deviceListCalls(), listed);

    // A machine plugged in is seen through its notice alone.
    bus.plug(machineAt(2));
    ASSERT_TRUE(
        testwait::pumpUntil("the notice's scan", [&] { return service->devices().size() == 1; }));
    EXPECT_EQ(bus.deviceListCalls(), listed + 1);
    // And a request still scans at once.
    service->requestScan(false);
    ASSERT_TRUE(testwait::pollUntil("the requested scan",
                                    [&] { return bus.deviceListCalls() == listed + 2; }));
}

TEST_F(UsbPresenceShared, WithoutHotPlugTheBusIsPolledOnceASecond)
{
    bus.setHotplugCapable(false);
    startClockedService();
    ASSERT_TRUE(testwait::pumpUntil("the first scan", [&] { return service->hasSnapshot(); }));
    const int listed = bus.deviceListCalls();
    ASSERT_TRUE(secondsPass(3));
    EXPECT_GE(bus.deviceListCalls(), listed + 3);
    bus.plug(machineAt(2));
    ASSERT_TRUE(secondsPass(1));
    ASSERT_TRUE(
        testwait::pumpUntil("the polled machine", [&] { return service->devices().size() == 1; }));
}

TEST_F(UsbPresenceShared, OneServiceWatchesTheBusForTheWholeProgram)
{
    bus.setHotplugCapable(true);
    UsbPresenceLibusb::programDefault() = usbtest::presenceLibusbOf(bus);
    {
        const std::shared_ptr<UsbPresenceService> first = UsbPresenceService::shared();
        const std::shared_ptr<UsbPresenceService> second = UsbPresenceService::shared();
        EXPECT_EQ(first, second);
        // The thread makes its context, then registers for hot plug: both
        // are waited for, the second follows the first by a moment.
        ASSERT_TRUE(testwait::pollUntil("the thread's libusb context and hot-plug watch", [&] {
            return bus.liveContexts() == 1 && bus.hotplugRegistrations() == 1;
        }));
        EXPECT_EQ(bus.liveContexts(), 1);
        EXPECT_EQ(bus.hotplugRegistrations(), 1);
    }
    // The last holder gone, the thread has ended and let its context go.
    EXPECT_EQ(bus.liveContexts(), 0);
    UsbPresenceLibusb::programDefault() = UsbPresenceLibusb::system();
}

} // namespace

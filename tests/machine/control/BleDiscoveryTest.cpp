// A Bluetooth discovery of the device list over the scripted stack: the
// service makes its scanner on the BLE thread and lists the machines it
// found when the window ends.
#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakeble/FakeBleAdapter.h"
#include "tests/support/fakeble/FakeBleBackend.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The scanner's queued work (and its deletion) runs before the scripted
// stack goes: a blocking call to the BLE thread comes after all of it.
void drainBleThread()
{
    BleWorker::instance()->queryBluetoothHardwareEnabled();
}

TEST(DeviceDiscoveryService, BluetoothRunListsTheMachinesTheScannerFound)
{
    machine_test::ensureCoreApplication();
    auto stack = std::make_shared<FakeBleBackend>();
    FakeBleBackend::Install install{stack};
    auto adapter = stack->addAdapter();
    adapter->advertise(stack->makePeripheral("C4:DE:E2:01:02:03", "Orvik_Mill", -55));
    adapter->advertise(stack->makePeripheral("C4:DE:E2:01:02:04", "Headphones", -40));
    BluetoothDeviceScanner::clearCache();

    DeviceDiscoveryService service;
    QSignalSpy done(&service, &DeviceDiscoveryService::scanCompleted);
    service.startDiscovery(DeviceDiscoveryService::Bluetooth, 60000);
    EXPECT_TRUE(service.hasBleDiscoverer());
    ASSERT_TRUE(testwait::pollUntil("machine cached", [] {
        return BluetoothDeviceScanner::getCachedPeripheral("C4:DE:E2:01:02:03").has_value();
    }));
    service.finishDiscovery();
    ASSERT_EQ(done.count(), 1);
    const std::vector<DiscoveredDevice> found = service.getDevicesByType(ConnectionType::BlueTooth);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, "C4:DE:E2:01:02:03");
    EXPECT_EQ(found[0].address, "C4:DE:E2:01:02:03");
    EXPECT_EQ(found[0].name, "Orvik_Mill");
    EXPECT_EQ(found[0].rssi, -55);
    EXPECT_EQ(found[0].priority, 20);

    // The second run keeps the same scanner.
    service.startDiscovery(DeviceDiscoveryService::Bluetooth, 60000);
    service.finishDiscovery();
    EXPECT_EQ(done.count(), 2);
    service.destroyBleDiscoverer();
    EXPECT_FALSE(service.hasBleDiscoverer());
    drainBleThread();
    stack->settle();
}

TEST(DeviceDiscoveryService, BluetoothWithoutAdaptersListsNothingAndOthersStillWork)
{
    machine_test::ensureCoreApplication();
    auto stack = std::make_shared<FakeBleBackend>();
    FakeBleBackend::Install install{stack};
    stack->setAdaptersThrow(true); // no system bus
    BluetoothDeviceScanner::clearCache();
    DeviceDiscoveryService service;
    service.setUsbLister([] {
        QUsbDeviceInfo usb;
        usb.setVid(0x303A);
        usb.setPid(0x4002);
        usb.setBus(1);
        usb.setPortPath(QStringLiteral("1.2"));
        usb.setEndpointIn(0x81);
        usb.setEndpointOut(0x01);
        usb.setProduct(QStringLiteral("Orvik USB"));
        return QList<QUsbDeviceInfo>{usb};
    });
    QSignalSpy done(&service, &DeviceDiscoveryService::scanCompleted);
    service.startDiscovery(DeviceDiscoveryService::Bluetooth | DeviceDiscoveryService::Usb, 60000);
    service.finishDiscovery();
    ASSERT_EQ(done.count(), 1);
    EXPECT_TRUE(service.getDevicesByType(ConnectionType::BlueTooth).empty());
    EXPECT_EQ(service.getDevicesByType(ConnectionType::USB).size(), 1u);
    service.destroyBleDiscoverer();
    drainBleThread();
}

} // namespace

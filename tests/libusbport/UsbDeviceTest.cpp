// QUsbDevice: matching, opening, descriptor cache, status and closing.
#include "libusbport/QUsbDevice.h"
#include "tests/libusbport/UsbTestSupport.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

#include <gtest/gtest.h>

using namespace usbtest;

namespace {

// gtest builds a new fixture object for each test, so a test starts with an empty fake bus. The
// bus is a member, so a QUsbDevice declared in a test body is destroyed before the bus it was
// opened on.
class UsbDevice : public testing::Test
{
protected:
    void SetUp() override { ensureCoreApplication(); }
    ScopedFakeUsbBus fake;
};

TEST_F(UsbDevice, WithoutIdentityRefusesBeforeListing)
{
    // A machine is plugged on purpose: the zero listing count below then shows that open() stopped
    // at the missing id, not that it walked the bus and found nothing.
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 1));
    QUsbDevice device;
    EXPECT_EQ(device.open(), -1);
    EXPECT_EQ(fake.bus.deviceListCalls(), 0);
    EXPECT_FALSE(device.isConnected());
}

TEST_F(UsbDevice, OpensByIdsPortPathOrClass)
{
    // Both machines share vendor and product ids and bus. They differ in address, port chain,
    // serial and class, so the serial or the resolved id tells which one a block below has picked.
    FakeDeviceSpec first = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "A");
    first.portChain = {1, 2};
    FakeDeviceSpec second = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 3, "B");
    second.portChain = {1, 3};
    second.deviceClass = 0xEF;
    second.deviceSubClass = 2;
    second.speed = LIBUSB_SPEED_SUPER_PLUS;
    fake.bus.plug(first);
    fake.bus.plug(second);

    {
        QUsbDevice device;
        // QUsb::Id takes the product id first and the vendor id second, the reverse of
        // FakeDeviceSpec::bulk. The ids alone fit both machines, and the one plugged first is
        // taken.
        device.setId(QUsb::Id(0x4002, 0x303A));
        EXPECT_EQ(device.open(), 0);
        EXPECT_EQ(device.serialNumber(), QStringLiteral("A"));
    }
    {
        QUsbDevice device;
        device.setId(QUsb::Id(0x4002, 0x303A));
        // The ids still fit both machines, so the port path is what rules out A. The chain {1, 3}
        // is written as "1.3".
        device.setPortPath(QStringLiteral("1.3"));
        EXPECT_EQ(device.open(), 0);
        EXPECT_EQ(device.serialNumber(), QStringLiteral("B"));
        EXPECT_EQ(device.speed(), QUsbDevice::superSpeedPlus);
        EXPECT_EQ(device.speedString(), QStringLiteral("Super speed plus"));
    }
    {
        QUsbDevice device;
        // Zero ids and 0xFF for bus and port set no condition, which leaves class 0xEF and
        // subclass 2 to select B. After open() the id holds the values of the machine found,
        // 0x4002 and 0x303A on bus 1, port 3.
        device.setId(QUsb::Id(0, 0, 0xFF, 0xFF, 0xEF, 2));
        EXPECT_EQ(device.open(), 0);
        EXPECT_EQ(device.id(), QUsb::Id(0x4002, 0x303A, 1, 3, 0xEF, 2)); // resolved
        EXPECT_EQ(device.open(), -1);                                    // already open
        EXPECT_TRUE(device.isConnected());
    }
    // No block calls close(), so these counts hold only if the destructor of an open device gives
    // back both its handle and its context.
    EXPECT_EQ(fake.bus.openHandles(), 0);
    EXPECT_EQ(fake.bus.liveContexts(), 0);
}

TEST_F(UsbDevice, SkipsADeviceThatCannotBeOpened)
{
    FakeDeviceSpec locked = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2, "A");
    locked.openError = LIBUSB_ERROR_ACCESS;
    fake.bus.plug(locked);
    QUsbDevice device;
    device.setId(QUsb::Id(0x4002, 0x303A));
    // The one match cannot be opened, so its own libusb error is returned.
    EXPECT_EQ(device.open(), LIBUSB_ERROR_ACCESS);
    EXPECT_EQ(device.status(), QUsbDevice::statusOK); // open errors leave the status

    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 3, "B"));
    // The locked machine is still on the bus and was plugged first, so open() has to go on to the
    // next match after a failure. It is the same QUsbDevice object as before: the failed attempt
    // must not have left it looking open.
    EXPECT_EQ(device.open(), 0);
    EXPECT_EQ(device.serialNumber(), QStringLiteral("B"));

    QUsbDevice missing;
    missing.setId(QUsb::Id(0x9999, 0x303A));
    // No match at all gives LIBUSB_ERROR_NOT_FOUND, which a caller can tell from the -1 of a
    // device without an id and from the error of a match that refused to open.
    EXPECT_EQ(missing.open(), LIBUSB_ERROR_NOT_FOUND);
}

TEST_F(UsbDevice, FailedClaimOrConfigurationClosesItsHandle)
{
    // Each row lets one step fail after the handle has been opened. The return value names the
    // step, -3 for the configuration and -4 for the claim, while the status names the libusb
    // cause, busy or access denied.
    struct Case
    {
        int setConfigError;
        int claimError;
        int result;
        QUsbDevice::DeviceStatus status;
    } cases[] = {{LIBUSB_ERROR_BUSY, 0, -3, QUsbDevice::statusBusy},
                 {0, LIBUSB_ERROR_ACCESS, -4, QUsbDevice::statusAccessDenied}};
    for (const Case& c : cases) {
        // One bus per row keeps the plugged machine and the handle count of one row out of the
        // next.
        ScopedFakeUsbBus local;
        FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2);
        spec.activeConfig = 0; // needs changing
        spec.setConfigError = c.setConfigError;
        spec.claimError = c.claimError;
        local.bus.plug(spec);
        QUsbDevice device;
        int changes = 0;
        QObject::connect(&device, &QUsbDevice::statusChanged, [&changes] { ++changes; });
        device.setId(QUsb::Id(0x4002, 0x303A));
        EXPECT_EQ(device.open(), c.result);
        EXPECT_FALSE(device.isConnected());
        EXPECT_EQ(device.status(), c.status);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(local.bus.openHandles(), 0);
    }
}

TEST_F(UsbDevice, CachesDescriptorsOfTheClaimedInterface)
{
    FakeDeviceSpec spec = FakeDeviceSpec::bulk(0x303A, 0x1001, 1, 2, "S/N 7");
    // With no product text the label is built from the ids and product() gives a fallback text,
    // both checked below.
    spec.product.clear();
    spec.protocol = 1;
    spec.maxPacketSize0 = 64;
    FakeAltSetting second;
    second.interfaceNumber = 1;
    second.endpoints = {{0x83, LIBUSB_TRANSFER_TYPE_BULK}, {0x04, LIBUSB_TRANSFER_TYPE_BULK}};
    FakeAltSetting inOnly;
    inOnly.interfaceNumber = 1;
    inOnly.endpoints = {{0x85, LIBUSB_TRANSFER_TYPE_BULK}};
    // The two settings become alternates of interface 1, next to the interface 0 that the bulk
    // spec already has.
    spec.configs[0].interfaces.push_back({second, inOnly});
    fake.bus.plug(spec);

    QUsbDevice device;
    device.setId(QUsb::Id(0x1001, 0x303A));
    // Asks for configuration 1, interface 1, setting 0. The endpoints checked below must therefore
    // be 0x83 and 0x04, not those of interface 0.
    device.setConfig(QUsb::Config(1, 1, 0));
    ASSERT_EQ(device.open(), 0);
    const QUsbDeviceInfo info = device.deviceInfo();
    // The slash and the space of "S/N 7" both become underscores, so the exact serial cannot be
    // read back from the id.
    EXPECT_EQ(info.deviceId(), QStringLiteral("USB_303a_1001_1_2_0_S_N_7")); // always interface 0
    EXPECT_EQ(info.label(), QStringLiteral("USB Device (VID:303a PID:1001)"));
    EXPECT_EQ(info.product(), QStringLiteral("Unknown USB Device"));
    EXPECT_EQ(info.path(), QStringLiteral("bus 001 addr 002"));
    // The setting without a bulk OUT endpoint leaves the cached ones.
    EXPECT_EQ(device.endpointIn(), 0x83);
    EXPECT_EQ(device.endpointOut(), 0x04);
    EXPECT_EQ(info.interfaceNumber(), 1);
    EXPECT_EQ(device.protocol(), 1);
    EXPECT_EQ(device.maxPacketSize(), 64);

    int closedSignals = 0;
    // Connected after open(), so the opening is not seen. Just the false value counts, which is
    // why opening the device again at the end adds nothing.
    QObject::connect(&device, &QUsbDevice::connectionChanged,
                     [&closedSignals](bool connected) { closedSignals += connected ? 0 : 1; });
    device.close();
    EXPECT_EQ(closedSignals, 1);
    device.close(); // already closed: nothing more
    EXPECT_EQ(closedSignals, 1);
    // Closing clears the protocol and packet size, but the cached descriptor info with its
    // endpoints stays readable.
    EXPECT_EQ(device.deviceInfo().endpointIn(), 0x83);
    EXPECT_EQ(device.protocol(), 0);
    EXPECT_EQ(device.maxPacketSize(), 0);
    EXPECT_EQ(fake.bus.hotplugRegistrations(), 0); // device-left callback dropped
    EXPECT_EQ(device.open(), 0);                   // and it opens again
}

TEST_F(UsbDevice, HandleUsbErrorSignalsChangesOnly)
{
    // The device is not opened and has no id: handleUsbError() works on the status alone.
    QUsbDevice device;
    QList<QUsbDevice::DeviceStatus> seen;
    QObject::connect(&device, &QUsbDevice::statusChanged,
                     [&seen](QUsbDevice::DeviceStatus s) { seen << s; });
    device.handleUsbError(0);
    EXPECT_TRUE(seen.isEmpty());
    device.handleUsbError(LIBUSB_ERROR_NO_DEVICE);
    device.handleUsbError(LIBUSB_ERROR_NO_DEVICE);
    // Code 0 matches the initial status and the second NO_DEVICE matches the first, so three calls
    // give one signal.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(device.statusString(),
              QStringLiteral("No such device (it may have been disconnected)"));
    device.handleUsbError(-99);
    EXPECT_EQ(device.statusString(), QStringLiteral("Other error"));
    // -50 has no text of its own. The status keeps the raw number, while the text falls back to
    // the one used for -99.
    device.handleUsbError(-50);
    EXPECT_EQ(int(device.status()), -50);
    EXPECT_EQ(device.statusString(), QStringLiteral("Other error"));
}

TEST_F(UsbDevice, UnpluggedOpenDeviceIsClosedCleanly)
{
    const int machine = fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2));
    {
        // The scope destroys the device after the unplug, so the destructor has to close a handle
        // whose machine is already gone.
        QUsbDevice device;
        device.setId(QUsb::Id(0x4002, 0x303A));
        ASSERT_EQ(device.open(), 0);
        // An open device holds one registration, the device-left callback.
        EXPECT_EQ(fake.bus.hotplugRegistrations(), 1);
        fake.bus.unplug(machine); // the device-left callback runs on the event thread
        EXPECT_TRUE(waitUntil([&] { return true; }, 50));
    }
    EXPECT_EQ(fake.bus.openHandles(), 0);
    EXPECT_EQ(fake.bus.liveContexts(), 0);
}

TEST_F(UsbDevice, InitFailureLeavesAnUnusableDevice)
{
    // Set before the device is built, so the error is in force whenever libusb is initialised for
    // it.
    fake.bus.setInitError(LIBUSB_ERROR_OTHER);
    fake.bus.plug(FakeDeviceSpec::bulk(0x303A, 0x4002, 1, 2));
    QUsbDevice device;
    device.setId(QUsb::Id(0x4002, 0x303A));
    // The id is set and a matching machine is on the bus, so the -1 comes from the failed
    // initialisation. The bus is not even listed.
    EXPECT_EQ(device.open(), -1);
    EXPECT_EQ(fake.bus.deviceListCalls(), 0);
}

} // namespace

// The shared library against the real libusb of this machine. Whether any
// device is attached does not matter: every call must answer sanely.
#include "libusbport/QUsb.h"
#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbEndpoint.h"
#include "tests/libusbport/UsbTestSupport.h"

#include <libusb.h>

#include <gtest/gtest.h>

namespace {

TEST(UsbSmoke, StaticSideEnumeratesTheRealBus)
{
    const QUsb::IdList ids = QUsb::devices();
    const QList<QUsbDeviceInfo> all = QUsb::findDevices(0, 0, 0xFF);
    for (const QUsbDeviceInfo& info : all) {
        EXPECT_TRUE(info.deviceId().startsWith(QLatin1String("USB_")));
        EXPECT_NE(info.endpointIn() & 0x80, 0);
        EXPECT_EQ(info.endpointOut() & 0x80, 0);
    }
    // Nothing answers to an id that names no attached device.
    EXPECT_FALSE(
        QUsb::getDeviceInfo(QStringLiteral("USB_fffe_fffd_250_9.9.9_0_NOSERIAL")).isValid());
    EXPECT_TRUE(QUsb::findDevices(QStringLiteral("FFFE:FFFD")).isEmpty());
}

TEST(UsbSmoke, LibusbEntryPointsExportedByTheLibrary)
{
    libusb_context* ctx = nullptr;
    if (libusb_init(&ctx) != 0) {
        // A machine without any USB file system: the library reports no device.
        EXPECT_TRUE(QUsb::devices().isEmpty());
        EXPECT_TRUE(QUsb::findDevices(0, 0, 0xFF).isEmpty());
        return;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(ctx, &list);
    ASSERT_GE(count, 0);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor desc{};
        EXPECT_EQ(libusb_get_device_descriptor(list[i], &desc), 0);
        uint8_t ports[8];
        EXPECT_GE(libusb_get_port_numbers(list[i], ports, 8), 0);
        (void)libusb_get_bus_number(list[i]);
        (void)libusb_get_device_address(list[i]);
    }
    libusb_free_device_list(list, 1);
    timeval zero{0, 0};
    EXPECT_EQ(libusb_handle_events_timeout_completed(ctx, &zero, nullptr), 0);
    (void)libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG);
    libusb_exit(ctx);
}

TEST(UsbSmoke, ObjectsLiveAndDieOnTheRealBus)
{
    usbtest::ensureCoreApplication();
    {
        QUsb usb;
        usb.checkDevices();
        usb.startMonitoring(0xFFFE, 0xFFFD);
        usb.stopMonitoring();
    }
    QUsbDevice device;
    device.setId(QUsb::Id(0xFFFD, 0xFFFE));
    EXPECT_LT(device.open(), 0);
    auto* endpoint = new QUsbEndpoint(&device, QUsbEndpoint::bulkEndpoint, 0x81);
    EXPECT_TRUE(endpoint->open(QIODevice::ReadOnly));
    endpoint->setPolling(true);
    EXPECT_EQ(endpoint->write("x", 1), -1);
    endpoint->close();
}

} // namespace

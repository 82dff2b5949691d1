// The ids of each kind of device, the type texts and the conversion of
// each discoverer's record into a list entry.
#include "machine/discovery/DeviceDiscoveryService.h"

#include <gtest/gtest.h>

namespace {

using Service = DeviceDiscoveryService;

// Checks the static conversions that turn a USB, serial, network or Bluetooth find into a common
// list entry, along with the id and type text of each kind. No discovery runs here: the two
// helpers build the source records by hand and the expectations spell out the resulting strings.
// Ids matter most, since the merged list finds its entries by them, so a change of format makes a
// known device look new.
QUsbDeviceInfo usbInfo(quint16 vid, const QString& portPath, const QString& serial)
{
    QUsbDeviceInfo info;
    info.setVid(vid);
    info.setPid(0x4002);
    info.setBus(1);
    info.setPort(7);
    info.setPortPath(portPath);
    info.setSerialNumber(serial);
    info.setInterfaceNumber(2);
    info.setProduct(QStringLiteral("Mill"));
    info.setManufacturer(QStringLiteral("Orvik"));
    info.setDeviceId(QStringLiteral("USB_303a_4002_1_1.2_2_ABC"));
    return info;
}

// The machine id joins address and port with a colon. The time is a fixed past second, which lets
// a test see that the conversion carries it over instead of stamping its own.
DiscoveredMachine machineAt(const std::string& ip, int port, bool busy)
{
    DiscoveredMachine machine;
    machine.machineId = ip + ":" + std::to_string(port);
    machine.name = "Shop";
    machine.ipAddress = ip;
    machine.port = port;
    machine.isBusy = busy;
    machine.extraInfo = QStringLiteral("Idle");
    machine.lastSeen = 1700000000;
    return machine;
}

TEST(DiscoveredDeviceIds, ADefaultRecordIsNoDevice)
{
    const DiscoveredDevice device;
    // An empty id is the mark of "no device"; the other defaults look like a usable, online USB
    // entry.
    EXPECT_TRUE(device.id.empty());
    EXPECT_EQ(device.type, ConnectionType::USB);
    EXPECT_TRUE(device.isOnline);
    EXPECT_FALSE(device.isBusy);
}

TEST(DiscoveredDeviceIds, TypeTextsAndTheirWayBack)
{
    // Matching is exact, with two spellings accepted for WiFi. Anything else falls back to USB,
    // including lower-case "wifi" and "SerialPort", which is the enumerator's name and not its
    // text.
    const struct
    {
        std::string text;
        ConnectionType type;
    } readings[] = {
        {"WiFi", ConnectionType::WiFi},
        {"WIFI", ConnectionType::WiFi},
        {"Serial", ConnectionType::SerialPort},
        {"Bluetooth", ConnectionType::BlueTooth},
        {"USB", ConnectionType::USB},
        {"wifi", ConnectionType::USB},
        {"", ConnectionType::USB},
        {"SerialPort", ConnectionType::USB},
    };
    for (const auto& reading : readings)
        EXPECT_EQ(Service::stringToConnectionType(reading.text), reading.type) << reading.text;
    for (ConnectionType type : {ConnectionType::USB, ConnectionType::WiFi,
                                ConnectionType::SerialPort, ConnectionType::BlueTooth})
        EXPECT_EQ(Service::stringToConnectionType(Service::connectionTypeToString(type)), type);
    EXPECT_EQ(Service::connectionTypeToString(ConnectionType::SerialPort), "Serial");
    EXPECT_EQ(Service::connectionTypeToString(ConnectionType::BlueTooth), "Bluetooth");
    // A value outside the enumeration still gives a text instead of failing.
    EXPECT_EQ(Service::connectionTypeToString(ConnectionType(7)), "Unknown");
}

TEST(DiscoveredDeviceIds, IdsOfEachKind)
{
    // The parts are vendor_product, bus, port path, serial number and interface. The interface
    // comes last, so two interfaces of one device get different ids.
    EXPECT_EQ(Service::generateUsbDeviceId(usbInfo(0x303A, "1.2", "ABC")),
              "USB-303A_4002-1-1.2-ABC-2");
    // No port path: the port number; no serial number: two dashes in a row.
    EXPECT_EQ(Service::generateUsbDeviceId(usbInfo(0x303A, "", "ABC")), "USB-303A_4002-1-7-ABC-2");
    EXPECT_EQ(Service::generateUsbDeviceId(usbInfo(0x303A, "1.2", "")), "USB-303A_4002-1-1.2--2");
    // Vendor ids are written as four upper-case hex digits: 0x1a becomes 001A.
    EXPECT_EQ(Service::generateUsbDeviceId(usbInfo(0x1a, "1.2", "ABC")),
              "USB-001A_4002-1-1.2-ABC-2");

    SerialPortInfo port;
    port.portName = "ttyUSB0";
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    // Unlike the USB id, this one is in decimal: 0x0403 is 1027 and 0x6001 is 24577.
    EXPECT_EQ(Service::generateSerialDeviceId(port), "SERIAL-ttyUSB0-1027_24577");

    EXPECT_EQ(Service::generateNetworkDeviceId(machineAt("192.168.1.20", 2222, false)),
              "NETWORK-192.168.1.20-2222");
}

TEST(DiscoveredDeviceIds, ANetworkMachineConverts)
{
    const DiscoveredMachine idle = machineAt("192.168.1.20", 2222, false);
    const DiscoveredDevice device = Service::convertToDevice(idle);
    EXPECT_EQ(device.type, ConnectionType::WiFi);
    EXPECT_EQ(device.id, "NETWORK-192.168.1.20-2222");
    EXPECT_EQ(device.name, "Shop");
    EXPECT_EQ(device.displayName, "Shop");
    EXPECT_EQ(device.description, "Network CNC Machine");
    // The address joins with a colon, like the machine id; the id with a dash.
    EXPECT_EQ(device.address, "192.168.1.20:2222");
    EXPECT_EQ(device.serialNumber, "192.168.1.20:2222");
    EXPECT_EQ(device.protocol, "TCP/UDP");
    EXPECT_EQ(device.ipAddress, "192.168.1.20");
    EXPECT_EQ(device.port, 2222);
    EXPECT_EQ(device.extraInfo, "Idle");
    EXPECT_EQ(device.lastSeen, 1700000000);
    // An idle machine gets 10 and a busy one 1, which goes with idle machines being listed ahead
    // of busy ones.
    EXPECT_EQ(device.priority, 10);
    EXPECT_EQ(Service::convertToDevice(machineAt("192.168.1.20", 2222, true)).priority, 1);

    // Each conversion keeps a copy of its own.
    const DiscoveredDevice again = Service::convertToDevice(idle);
    // The two pointers must differ, so that entries made from one record don't share it.
    ASSERT_TRUE(device.details && again.details);
    EXPECT_NE(device.details.get(), again.details.get());
    // The cast is unchecked: the entry's type is what tells which record details holds, here a
    // DiscoveredMachine.
    EXPECT_EQ(static_cast<const DiscoveredMachine*>(device.details.get())->machineId,
              "192.168.1.20:2222");
}

TEST(DiscoveredDeviceIds, UsbSerialAndBluetoothConvert)
{
    // Taken before the conversion, because the USB record was given no time and the entry is
    // stamped with the present one.
    const int64_t before = Service::nowSeconds();
    const DiscoveredDevice usb = Service::convertToDevice(usbInfo(0x303A, "1.2", "ABC"));
    EXPECT_EQ(usb.type, ConnectionType::USB);
    EXPECT_EQ(usb.name, "Mill");
    EXPECT_EQ(usb.description, "Orvik");
    // The address is the finder's own device id, in lower-case hex, and not the generated "USB-"
    // id.
    EXPECT_EQ(usb.address, "USB_303a_4002_1_1.2_2_ABC");
    EXPECT_EQ(usb.serialNumber, "ABC");
    EXPECT_EQ(usb.vendorId, 0x303A);
    EXPECT_EQ(usb.priority, 15);
    EXPECT_GE(usb.lastSeen, before);
    ASSERT_TRUE(usb.details);
    EXPECT_EQ(static_cast<const QUsbDeviceInfo*>(usb.details.get())->portPath(), "1.2");

    SerialPortInfo port;
    port.portName = "ttyUSB0";
    port.serialNumber = "S1";
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    const DiscoveredDevice serial = Service::convertToDevice(port);
    EXPECT_EQ(serial.type, ConnectionType::SerialPort);
    EXPECT_EQ(serial.displayName, " (ttyUSB0)"); // no description: a leading space
    EXPECT_EQ(serial.address, "ttyUSB0");
    EXPECT_EQ(serial.priority, 5);
    port.description = "FT232R";
    EXPECT_EQ(Service::convertToDevice(port).displayName, "FT232R (ttyUSB0)");

    // A Bluetooth find has no record behind it, so details stays empty and code reading it must
    // test for that. The address serves unchanged as the id, without a prefix.
    const DiscoveredDevice ble = Service::convertToBleDevice("AA:01", "Orvik_Drill", -60);
    EXPECT_EQ(ble.type, ConnectionType::BlueTooth);
    EXPECT_EQ(ble.id, "AA:01");
    EXPECT_EQ(ble.address, "AA:01");
    EXPECT_EQ(ble.rssi, -60);
    EXPECT_EQ(ble.priority, 20);
    EXPECT_FALSE(ble.details);
}

} // namespace

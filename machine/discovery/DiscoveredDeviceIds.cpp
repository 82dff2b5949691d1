// Ids of each kind of device and the conversion of each discoverer's own
// record into a list entry; pure data handling.
#include "machine/discovery/DeviceDiscoveryService.h"

#include "machine/discovery/BleDeviceRecord.h"

#include <QDateTime>
#include <QString>

namespace {

// Pads to four upper-case digits: 0x1A2 becomes "01A2".
std::string hex4(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper().toStdString();
}

} // namespace

// The USB and serial conversions call this directly, so a clock given to setWallClock does not
// change the stamps they set.
int64_t DeviceDiscoveryService::nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

std::string DeviceDiscoveryService::connectionTypeToString(ConnectionType type)
{
    switch (type) {
    case ConnectionType::USB:
        return "USB";
    case ConnectionType::WiFi:
        return "WiFi";
    case ConnectionType::SerialPort:
        return "Serial";
    case ConnectionType::BlueTooth:
        return "Bluetooth";
    }
    // Reached only by a value outside the four enumerators.
    return "Unknown";
}

// Not a full inverse of connectionTypeToString: the match is case-sensitive, and whatever is not
// recognised, "Unknown" or an empty string included, becomes USB.
ConnectionType DeviceDiscoveryService::stringToConnectionType(const std::string& text)
{
    if (text == "WiFi" || text == "WIFI")
        return ConnectionType::WiFi;
    if (text == "Serial")
        return ConnectionType::SerialPort;
    if (text == "Bluetooth")
        return ConnectionType::BlueTooth;
    return ConnectionType::USB;
}

// Built from address and port alone, so a renamed machine keeps its id while one that moves to
// another address gets a new one.
std::string DeviceDiscoveryService::generateNetworkDeviceId(const DiscoveredMachine& machine)
{
    return "NETWORK-" + machine.ipAddress + "-" + std::to_string(machine.port);
}

// Place and interface number keep equal devices, and the interfaces of one device, apart. Vendor
// 0x1A2, product 0xB, bus 1, path "2.3", serial "X7" and interface 0 give
// "USB-01A2_000B-1-2.3-X7-0".
std::string DeviceDiscoveryService::generateUsbDeviceId(const QUsbDeviceInfo& info)
{
    const QString place =
        info.portPath().isEmpty() ? QString::number(info.port()) : info.portPath();
    // One arg call with all six strings fills the places in a single pass, so a "%1" inside a
    // serial number is not replaced.
    return QStringLiteral("USB-%1_%2-%3-%4-%5-%6")
        .arg(QString::fromStdString(hex4(info.vid())), QString::fromStdString(hex4(info.pid())),
             QString::number(info.bus()), place, info.serialNumber(),
             QString::number(info.interfaceNumber()))
        .toStdString();
}

// The numbers are decimal here, unlike the USB form: vendor 418 and product 11 on COM3 give
// "SERIAL-COM3-418_11".
std::string DeviceDiscoveryService::generateSerialDeviceId(const SerialPortInfo& info)
{
    return "SERIAL-" + info.portName + "-" + std::to_string(info.vendorId) + "_" +
           std::to_string(info.productId);
}

DiscoveredDevice DeviceDiscoveryService::convertToDevice(const DiscoveredMachine& machine)
{
    DiscoveredDevice device;
    device.type = ConnectionType::WiFi;
    device.id = generateNetworkDeviceId(machine);
    device.name = machine.name;
    device.displayName = machine.name;
    device.description = "Network CNC Machine";
    device.address = machine.ipAddress + ":" + std::to_string(machine.port);
    device.protocol = "TCP/UDP";
    device.ipAddress = machine.ipAddress;
    device.port = machine.port;
    device.serialNumber = machine.machineId;
    device.isBusy = machine.isBusy;
    // The time of the last announcement, not of this conversion, so converting a machine again
    // does not make it look newly heard.
    device.lastSeen = int64_t(machine.lastSeen);
    device.extraInfo = machine.extraInfo.toStdString();
    // The device list shows the announced state word beside the name.
    device.machineState = device.extraInfo;
    device.priority = machine.isBusy ? 1 : 10;
    device.details = std::make_shared<DiscoveredMachine>(machine);
    return device;
}

DiscoveredDevice DeviceDiscoveryService::convertToDevice(const QUsbDeviceInfo& info)
{
    DiscoveredDevice device;
    device.type = ConnectionType::USB;
    device.id = generateUsbDeviceId(info);
    device.name = info.product().toStdString();
    device.displayName = device.name;
    device.description = info.manufacturer().toStdString();
    device.address = info.deviceId().toStdString();
    device.serialNumber = info.serialNumber().toStdString();
    device.manufacturer = info.manufacturer().toStdString();
    device.product = device.name;
    device.vendorId = info.vid();
    device.productId = info.pid();
    device.lastSeen = nowSeconds();
    device.priority = 15;
    device.details = std::make_shared<QUsbDeviceInfo>(info);
    return device;
}

DiscoveredDevice DeviceDiscoveryService::convertToDevice(const SerialPortInfo& info)
{
    DiscoveredDevice device;
    device.type = ConnectionType::SerialPort;
    device.id = generateSerialDeviceId(info);
    device.name = info.portName;
    // An empty description leaves only " (COM3)", with its leading space.
    device.displayName = info.description + " (" + info.portName + ")";
    device.description = info.description;
    device.address = info.portName;
    device.serialNumber = info.serialNumber;
    device.manufacturer = info.manufacturer;
    device.vendorId = info.vendorId;
    device.productId = info.productId;
    device.lastSeen = nowSeconds();
    device.priority = 5;
    device.details = std::make_shared<SerialPortInfo>(info);
    return device;
}

DiscoveredDevice DeviceDiscoveryService::convertToBleDevice(const std::string& address,
                                                            const std::string& name, int rssi)
{
    // The leading :: picks the free function; without it the name would find this member, which
    // would call itself without end.
    return ::convertToBleDevice(address, name, rssi);
}

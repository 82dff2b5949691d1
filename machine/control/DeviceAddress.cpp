/*
 * Turns a discovered device into the one address text its link opens, chosen by connection type,
 * and names the transport for messages. An empty result tells the caller that the device cannot be
 * opened by address.
 */
#include "machine/control/DeviceAddress.h"

#include <cstdio>

namespace device_address {

std::string of(const DiscoveredDevice& device)
{
    switch (device.type) {
    case ConnectionType::USB: {
        // The port name of a USB device is its device path.
        if (!device.address.empty())
            return device.address;
        if (device.vendorId == 0 || device.productId == 0)
            return {};
        // Two full 32-bit values would take 21 characters and the terminator, so the buffer cannot
        // cut the text short. Ids 0x12 and 0xab give "0x0012:0x00ab", and a serial number "S1"
        // makes it "0x0012:0x00ab:S1".
        char ids[32];
        std::snprintf(ids, sizeof ids, "0x%04x:0x%04x", unsigned(device.vendorId),
                      unsigned(device.productId));
        std::string address = ids;
        if (!device.serialNumber.empty())
            address += ":" + device.serialNumber;
        return address;
    }
    case ConnectionType::SerialPort:
        return device.address;
    case ConnectionType::WiFi:
        if (device.ipAddress.empty() || device.port <= 0)
            return {};
        return device.ipAddress + ":" + std::to_string(device.port);
    case ConnectionType::BlueTooth:
        break;
    }
    return {};
}

const char* transportName(ConnectionType type)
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
    return "Unknown";
}

} // namespace device_address

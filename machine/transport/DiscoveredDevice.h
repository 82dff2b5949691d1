#pragma once

#include "machine/transport/ConnectionType.h"

#include <QMetaType>

#include <cstdint>
#include <memory>
#include <string>

// One machine the program could connect to, whatever the link: a network
// machine, a USB interface, a serial port or a Bluetooth LE peripheral. A
// value type; copies share `details`. An empty `id` means "no device".
struct DiscoveredDevice
{
    std::string id;
    std::string name;
    std::string displayName;
    std::string description;
    ConnectionType type = ConnectionType::USB;
    // What a connection of this type opens: "ip:port" of a network machine,
    // the USB device-id string, the serial port name, the Bluetooth address.
    std::string address;
    std::string protocol;
    std::string ipAddress;
    int32_t port = 0;
    std::string serialNumber;
    std::string manufacturer;
    std::string product;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    bool isOnline = true;
    bool isBusy = false;
    // The state word a network machine announced ("Idle", "Run", ...);
    // empty when it gave none.
    std::string machineState;
    int64_t lastSeen = 0; // seconds since the Unix epoch
    int32_t rssi = 0;
    std::string extraInfo;
    int32_t priority = 0; // higher ranks sort first within a type
    // The discoverer's own record of the device; its type follows `type`.
    std::shared_ptr<void> details;
};

Q_DECLARE_METATYPE(DiscoveredDevice)

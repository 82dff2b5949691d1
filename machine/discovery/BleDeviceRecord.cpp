/*
 * Builds a Bluetooth list entry from plain values and the current time; fields it does not set
 * keep the record's own defaults.
 */
#include "machine/discovery/BleDeviceRecord.h"

#include <QDateTime>

DiscoveredDevice convertToBleDevice(const std::string& address, const std::string& name, int rssi)
{
    DiscoveredDevice device;
    device.type = ConnectionType::BlueTooth;
    device.id = address;
    device.name = name;
    device.displayName = name;
    device.address = address;
    device.lastSeen = QDateTime::currentSecsSinceEpoch();
    device.rssi = rssi;
    device.priority = 20;
    return device;
}

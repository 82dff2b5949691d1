#pragma once
// The orderings of the device dialog's lists. Names compare as plain
// QStrings (UTF-16 code units, case-sensitive), so "Zed" sorts before
// "alpha".

#include "machine/transport/ConnectionType.h"
#include "machine/transport/DiscoveredDevice.h"
#include "ui/device/connection/DeviceInfo.h"

bool lessByDeviceName(const DeviceInfo& a, const DeviceInfo& b);

// Addresses as byte strings; of two that agree over the shorter's length the
// shorter comes first.
bool lessByDeviceAddress(const DiscoveredDevice& a, const DiscoveredDevice& b);

// USB 0, SerialPort 1, WiFi 2, BlueTooth 3, anything else 99.
int connectionTypeRank(ConnectionType type);

// The lower rank first, then by name.
bool lessByTypeThenName(const DeviceInfo& a, const DeviceInfo& b);

#pragma once
// The device-list record of a Bluetooth LE peripheral the scanner found.

#include "machine/transport/DiscoveredDevice.h"

#include <string>

// Id and address are the peripheral's address; name and display name its
// advertised name; seen now, priority 20.
DiscoveredDevice convertToBleDevice(const std::string& address, const std::string& name, int rssi);

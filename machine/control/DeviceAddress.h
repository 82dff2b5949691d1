#pragma once

#include "machine/transport/DiscoveredDevice.h"

#include <string>

// How the controller reaches a discovered device: the address its link
// opens, and the transport named in the log.
namespace device_address {

// A USB device's path, or "0x<vendor>:0x<product>[:<serial>]" without one;
// a serial port's name; "ip:port" of a network machine. Empty when the
// device lacks what its type needs, and for Bluetooth, which the controller
// does not open by address.
std::string of(const DiscoveredDevice& device);

// "USB", "WiFi", "Serial", "Bluetooth", or "Unknown".
const char* transportName(ConnectionType type);

} // namespace device_address

#pragma once
// The plain value types of our Bluetooth LE layer, under the names the rest
// of the program uses for them.

#include <string>

namespace SimpleBLE {

// "AA:BB:CC:DD:EE:FF", as the backend reports it.
using BluetoothAddress = std::string;
// A 128-bit UUID in lower-case text form.
using BluetoothUUID = std::string;
// Raw bytes of a characteristic value or a notification.
using ByteArray = std::string;

} // namespace SimpleBLE

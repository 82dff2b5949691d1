/*
 * Creates the Qt Bluetooth backend that Backend::current() keeps when none is installed.
 */
#include "machine/ble/simpleble/PlatformBackend.h"

#include "machine/ble/simpleble/QtBluetoothBackend.h"

namespace SimpleBLE {

std::shared_ptr<Backend> makePlatformBackend()
{
    return std::make_shared<QtBluetoothBackend>();
}

} // namespace SimpleBLE

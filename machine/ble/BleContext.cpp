/*
 * Reports whether Bluetooth is usable; the slot runs the check on whichever thread calls it, so
 * other threads must go through the relay.
 */
#include "machine/ble/BleContext.h"

#include "machine/ble/simpleble/Adapter.h"

#include <exception>

bool queryBluetoothHardwareEnabledSync()
{
    try {
        if (SimpleBLE::Adapter::get_adapters().empty())
            return false;
        return SimpleBLE::Adapter::bluetooth_enabled();
    } catch (const std::exception&) {
        return false;
    }
}

BleContext::BleContext(QObject* parent) : ThreadCallRelay(parent)
{
}

bool BleContext::queryBluetoothHardwareEnabled()
{
    return queryBluetoothHardwareEnabledSync();
}

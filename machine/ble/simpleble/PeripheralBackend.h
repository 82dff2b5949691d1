#pragma once
// What a backend provides for one remote device. The handles of the layer
// (Peripheral) share one instance, so an implementation is called from any
// thread and locks its own state. Callbacks it was given are called on the
// backend's own thread, never inside the call that installed them.

#include "machine/ble/simpleble/Types.h"

#include <cstdint>
#include <functional>

namespace SimpleBLE {

class PeripheralBackend
{
public:
    virtual ~PeripheralBackend() = default;

    virtual std::string identifier() = 0;
    virtual BluetoothAddress address() = 0;
    virtual int16_t rssi() = 0;

    virtual bool is_connected() = 0;
    // Blocks until the link is up, refused or timed out.
    virtual void connect() = 0;
    virtual void disconnect() = 0;

    virtual void notify(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                        std::function<void(ByteArray)> callback) = 0;
    virtual void unsubscribe(const BluetoothUUID& service, const BluetoothUUID& characteristic) = 0;
    // A write that waits for the device's response.
    virtual void write_request(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                               const ByteArray& data) = 0;
};

} // namespace SimpleBLE

#pragma once
// A remote Bluetooth LE device: a cheap, copyable handle shared across
// threads. An empty handle reports initialized() false and throws
// Exception::NotInitialized from every other call.

#include "machine/ble/simpleble/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace SimpleBLE {

class PeripheralBackend;

class Peripheral
{
public:
    Peripheral() = default;
    explicit Peripheral(std::shared_ptr<PeripheralBackend> backend);

    bool initialized() const;

    std::string identifier() const;
    BluetoothAddress address() const;
    int16_t rssi() const;

    bool is_connected() const;
    void connect();
    void disconnect();

    void notify(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                std::function<void(ByteArray payload)> callback);
    void unsubscribe(const BluetoothUUID& service, const BluetoothUUID& characteristic);
    void write_request(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                       const ByteArray& data);

    // The same device object behind both handles.
    bool sameAs(const Peripheral& other) const { return backend == other.backend; }

private:
    PeripheralBackend& checked() const;

    std::shared_ptr<PeripheralBackend> backend;
};

} // namespace SimpleBLE

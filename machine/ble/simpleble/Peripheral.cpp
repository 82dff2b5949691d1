/*
 * Forwards each call on a device handle to the shared PeripheralBackend, passing through checked()
 * first. Copies of a handle therefore act on one device and one link, and whatever the backend
 * throws reaches the caller unchanged.
 */
#include "machine/ble/simpleble/Peripheral.h"

#include "machine/ble/simpleble/Exceptions.h"
#include "machine/ble/simpleble/PeripheralBackend.h"

namespace SimpleBLE {

Peripheral::Peripheral(std::shared_ptr<PeripheralBackend> backend) : backend(std::move(backend))
{
}

// The one place where an empty handle turns into an exception; a new forwarding method must go
// through it rather than dereference the pointer.
PeripheralBackend& Peripheral::checked() const
{
    if (!backend)
        throw Exception::NotInitialized();
    return *backend;
}

// Tests the pointer directly instead of using checked(), so it can be asked of an empty handle.
bool Peripheral::initialized() const
{
    return backend != nullptr;
}

std::string Peripheral::identifier() const
{
    return checked().identifier();
}

BluetoothAddress Peripheral::address() const
{
    return checked().address();
}

int16_t Peripheral::rssi() const
{
    return checked().rssi();
}

bool Peripheral::is_connected() const
{
    return checked().is_connected();
}

void Peripheral::connect()
{
    checked().connect();
}

void Peripheral::disconnect()
{
    checked().disconnect();
}

void Peripheral::notify(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                        std::function<void(ByteArray payload)> callback)
{
    checked().notify(service, characteristic, std::move(callback));
}

void Peripheral::unsubscribe(const BluetoothUUID& service, const BluetoothUUID& characteristic)
{
    checked().unsubscribe(service, characteristic);
}

void Peripheral::write_request(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                               const ByteArray& data)
{
    checked().write_request(service, characteristic, data);
}

} // namespace SimpleBLE

/*
 * Forwards each call on an adapter handle to the backend object it shares, after checked() has
 * refused an empty handle. The two statics ask the process-wide Backend instead, so they work
 * without a handle. Backend pointers for adapters and devices are wrapped into handles on the way
 * out, both in returned lists and in scan callbacks.
 */
#include "machine/ble/simpleble/Adapter.h"

#include "machine/ble/simpleble/AdapterBackend.h"
#include "machine/ble/simpleble/Backend.h"
#include "machine/ble/simpleble/Exceptions.h"

namespace SimpleBLE {

Adapter::Adapter(std::shared_ptr<AdapterBackend> backend) : backend(std::move(backend))
{
}

std::vector<Adapter> Adapter::get_adapters()
{
    std::vector<Adapter> adapters;
    // The list is a temporary returned by value, so its pointers can be moved out. Null entries
    // are skipped, so every handle returned is initialized.
    for (auto& each : Backend::current()->get_adapters())
        if (each)
            adapters.emplace_back(std::move(each));
    return adapters;
}

bool Adapter::bluetooth_enabled()
{
    return Backend::current()->bluetooth_enabled();
}

// Const, yet it gives a mutable backend: constness of the handle does not reach through the
// shared_ptr.
AdapterBackend& Adapter::checked() const
{
    if (!backend)
        throw Exception::NotInitialized();
    return *backend;
}

bool Adapter::initialized() const
{
    return backend != nullptr;
}

std::string Adapter::identifier() const
{
    return checked().identifier();
}

BluetoothAddress Adapter::address() const
{
    return checked().address();
}

void Adapter::scan_start()
{
    checked().scan_start();
}

void Adapter::scan_stop()
{
    checked().scan_stop();
}

bool Adapter::scan_is_active() const
{
    return checked().scan_is_active();
}

std::vector<Peripheral> Adapter::scan_get_results() const
{
    std::vector<Peripheral> results;
    for (auto& each : checked().scan_get_results())
        if (each)
            results.emplace_back(std::move(each));
    return results;
}

void Adapter::set_callback_on_scan_start(std::function<void()> callback)
{
    checked().set_callback_on_scan_start(std::move(callback));
}

void Adapter::set_callback_on_scan_stop(std::function<void()> callback)
{
    checked().set_callback_on_scan_stop(std::move(callback));
}

namespace {

// An empty callback must stay empty. Wrapped in the lambda it would look set to a backend that
// tests it before calling, and the call would then throw std::bad_function_call.
AdapterBackend::PeripheralCallback wrapPeripheralCallback(std::function<void(Peripheral)> callback)
{
    if (!callback)
        return {};
    return [callback = std::move(callback)](std::shared_ptr<PeripheralBackend> peripheral) {
        callback(Peripheral(std::move(peripheral)));
    };
}

} // namespace

void Adapter::set_callback_on_scan_found(std::function<void(Peripheral)> callback)
{
    checked().set_callback_on_scan_found(wrapPeripheralCallback(std::move(callback)));
}

void Adapter::set_callback_on_scan_updated(std::function<void(Peripheral)> callback)
{
    checked().set_callback_on_scan_updated(wrapPeripheralCallback(std::move(callback)));
}

} // namespace SimpleBLE

#pragma once
// What a backend provides for one local adapter. Shared by every Adapter
// handle; called from any thread. Scan callbacks run on the backend's own
// thread. Scan results stay until the next scan starts.

#include "machine/ble/simpleble/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace SimpleBLE {

class PeripheralBackend;

class AdapterBackend
{
public:
    using PeripheralCallback = std::function<void(std::shared_ptr<PeripheralBackend>)>;

    virtual ~AdapterBackend() = default;

    virtual std::string identifier() = 0;
    virtual BluetoothAddress address() = 0;

    virtual void scan_start() = 0;
    virtual void scan_stop() = 0;
    virtual bool scan_is_active() = 0;
    virtual std::vector<std::shared_ptr<PeripheralBackend>> scan_get_results() = 0;

    virtual void set_callback_on_scan_start(std::function<void()> callback) = 0;
    virtual void set_callback_on_scan_stop(std::function<void()> callback) = 0;
    virtual void set_callback_on_scan_found(PeripheralCallback callback) = 0;
    virtual void set_callback_on_scan_updated(PeripheralCallback callback) = 0;
};

} // namespace SimpleBLE

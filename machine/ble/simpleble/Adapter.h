#pragma once
// A local Bluetooth LE adapter: a copyable handle shared across threads.
// Scan callbacks run on the layer's own thread. An empty handle reports
// initialized() false and throws Exception::NotInitialized otherwise.

#include "machine/ble/simpleble/Peripheral.h"
#include "machine/ble/simpleble/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace SimpleBLE {

class AdapterBackend;

class Adapter
{
public:
    Adapter() = default;
    explicit Adapter(std::shared_ptr<AdapterBackend> backend);

    static std::vector<Adapter> get_adapters();
    static bool bluetooth_enabled();

    bool initialized() const;

    std::string identifier() const;
    BluetoothAddress address() const;

    void scan_start();
    void scan_stop();
    bool scan_is_active() const;
    // What the last scan found; kept until the next scan starts.
    std::vector<Peripheral> scan_get_results() const;

    void set_callback_on_scan_start(std::function<void()> callback);
    void set_callback_on_scan_stop(std::function<void()> callback);
    void set_callback_on_scan_found(std::function<void(Peripheral)> callback);
    void set_callback_on_scan_updated(std::function<void(Peripheral)> callback);

private:
    AdapterBackend& checked() const;

    std::shared_ptr<AdapterBackend> backend;
};

} // namespace SimpleBLE

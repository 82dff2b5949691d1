#pragma once
// A scripted local adapter of the fake Bluetooth stack: the devices in
// range, scans that report them on the stack's thread, results kept until
// the next scan, and calls that can be made to throw.

#include "machine/ble/simpleble/AdapterBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeBleDispatcher;
class FakeBlePeripheral;

class FakeBleAdapter : public SimpleBLE::AdapterBackend,
                       public std::enable_shared_from_this<FakeBleAdapter>
{
public:
    FakeBleAdapter(std::shared_ptr<FakeBleDispatcher> dispatcher, std::string identifier,
                   std::string address);

    // A device in range; a running scan reports it at once (found the first
    // time, updated after), a later scan when it starts.
    void advertise(const std::shared_ptr<FakeBlePeripheral>& peripheral);
    // Out of range: later scans no longer see it.
    void leave(const std::shared_ptr<FakeBlePeripheral>& peripheral);
    void setScanStartThrows(bool value);
    void setScanStopThrows(bool value);
    void setCallbacksThrow(bool value);

    int scanStarts() const;
    int scanStops() const;

    std::string identifier() override;
    SimpleBLE::BluetoothAddress address() override;
    void scan_start() override;
    void scan_stop() override;
    bool scan_is_active() override;
    std::vector<std::shared_ptr<SimpleBLE::PeripheralBackend>> scan_get_results() override;
    void set_callback_on_scan_start(std::function<void()> callback) override;
    void set_callback_on_scan_stop(std::function<void()> callback) override;
    void set_callback_on_scan_found(PeripheralCallback callback) override;
    void set_callback_on_scan_updated(PeripheralCallback callback) override;

private:
    void report(const std::shared_ptr<FakeBlePeripheral>& peripheral, bool updated);

    const std::shared_ptr<FakeBleDispatcher> dispatcher;
    const std::string adapterIdentifier;
    const std::string adapterAddress;
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<FakeBlePeripheral>> inRange;
    std::vector<std::shared_ptr<FakeBlePeripheral>> results;
    bool active = false;
    bool startThrows = false;
    bool stopThrows = false;
    bool callbacksThrow = false;
    int starts = 0;
    int stops = 0;
    std::function<void()> onStart;
    std::function<void()> onStop;
    PeripheralCallback onFound;
    PeripheralCallback onUpdated;
};

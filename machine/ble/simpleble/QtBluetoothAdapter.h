/*
 * Keeps one discovery agent and the devices of the current or last scan, keyed by address. The
 * agent belongs to the backend thread; the state below the mutex is shared with callers and is
 * touched only under that lock.
 */
#pragma once
// A local adapter of the Qt Bluetooth backend: Bluetooth LE scans with a
// discovery agent on the backend thread; results and callbacks there too.

#include "machine/ble/simpleble/AdapterBackend.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>

#include <map>
#include <memory>
#include <mutex>

class QBluetoothDeviceDiscoveryAgent;

namespace SimpleBLE {

class QtBluetoothPeripheral;
class QtBluetoothThread;

class QtBluetoothAdapter : public AdapterBackend
{
public:
    QtBluetoothAdapter(std::shared_ptr<QtBluetoothThread> thread, const QBluetoothAddress& address,
                       const QString& name);
    ~QtBluetoothAdapter() override;

    std::string identifier() override;
    BluetoothAddress address() override;
    void scan_start() override;
    void scan_stop() override;
    bool scan_is_active() override;
    std::vector<std::shared_ptr<PeripheralBackend>> scan_get_results() override;
    void set_callback_on_scan_start(std::function<void()> callback) override;
    void set_callback_on_scan_stop(std::function<void()> callback) override;
    void set_callback_on_scan_found(PeripheralCallback callback) override;
    void set_callback_on_scan_updated(PeripheralCallback callback) override;

private:
    // Backend thread only.
    void seen(const QBluetoothDeviceInfo& info);
    // Ends the active scan once, however many signals report it.
    void ended();

    const std::shared_ptr<QtBluetoothThread> thread;
    const QBluetoothAddress local;
    const QString name;
    // Null until the first scan_start(), then reused by later scans and deleted in the destructor.
    QBluetoothDeviceDiscoveryAgent* agent = nullptr;
    mutable std::mutex mutex;
    bool active = false;
    // Keyed by the device's address text; emptied when a scan starts, not when it stops.
    std::map<std::string, std::shared_ptr<QtBluetoothPeripheral>> results;
    std::function<void()> onStart;
    std::function<void()> onStop;
    PeripheralCallback onFound;
    PeripheralCallback onUpdated;
};

} // namespace SimpleBLE

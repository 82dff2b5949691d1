#pragma once
// Bluetooth LE through Qt Bluetooth (BlueZ over the system bus). Its Qt
// objects live on one backend thread, started on first use; without a bus
// or an adapter it simply lists none.

#include "machine/ble/simpleble/Backend.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace SimpleBLE {

class QtBluetoothAdapter;
class QtBluetoothThread;

class QtBluetoothBackend : public Backend
{
public:
    QtBluetoothBackend();
    ~QtBluetoothBackend() override;

    std::vector<std::shared_ptr<AdapterBackend>> get_adapters() override;
    bool bluetooth_enabled() override;

private:
    std::shared_ptr<QtBluetoothThread> backendThread();

    std::mutex mutex;
    std::shared_ptr<QtBluetoothThread> thread;
    // By address, so every handle of one adapter shares its scan.
    std::map<std::string, std::shared_ptr<QtBluetoothAdapter>> adapters;
};

} // namespace SimpleBLE

/*
 * Lists the local adapters and reads the power state by running Qt's local-device calls on one
 * shared backend thread. Adapter objects are cached by address, so repeated listings return the
 * same ones.
 */
#include "machine/ble/simpleble/QtBluetoothBackend.h"

#include "machine/ble/simpleble/QtBluetoothAdapter.h"
#include "machine/ble/simpleble/QtBluetoothThread.h"

#include <QBluetoothLocalDevice>

namespace SimpleBLE {

QtBluetoothBackend::QtBluetoothBackend() = default;

QtBluetoothBackend::~QtBluetoothBackend()
{
    adapters.clear();
}

std::shared_ptr<QtBluetoothThread> QtBluetoothBackend::backendThread()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!thread)
        thread = std::make_shared<QtBluetoothThread>();
    return thread;
}

std::vector<std::shared_ptr<AdapterBackend>> QtBluetoothBackend::get_adapters()
{
    // Fetched before the lock below is taken, because backendThread() locks the same mutex, which
    // is not recursive.
    const std::shared_ptr<QtBluetoothThread> on = backendThread();
    QList<QBluetoothHostInfo> hosts;
    on->run([&hosts] { hosts = QBluetoothLocalDevice::allDevices(); });
    std::vector<std::shared_ptr<AdapterBackend>> out;
    std::lock_guard<std::mutex> lock(mutex);
    for (const QBluetoothHostInfo& host : hosts) {
        const std::string key = host.address().toString().toStdString();
        // Indexing inserts a null pointer for a new address, filled just below. An adapter that is
        // no longer listed stays cached but is not returned.
        auto& adapter = adapters[key];
        if (!adapter)
            adapter = std::make_shared<QtBluetoothAdapter>(on, host.address(), host.name());
        out.push_back(adapter);
    }
    return out;
}

bool QtBluetoothBackend::bluetooth_enabled()
{
    bool enabled = false;
    backendThread()->run([&enabled] {
        QBluetoothLocalDevice device;
        enabled = device.isValid() && device.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    });
    return enabled;
}

} // namespace SimpleBLE

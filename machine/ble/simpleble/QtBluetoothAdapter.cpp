/*
 * Runs Bluetooth LE scans with one discovery agent that is made, used and deleted on the backend
 * thread. scan_start() clears the old results and starts the agent; its device signals go to
 * seen(), which fills the result map, and its end signals go to ended(). The mutex guards the
 * results, the active flag and the callbacks, since the getters and setters run on the caller's
 * thread. Callbacks are copied under the lock and called after it is released, so they may call
 * back into the adapter.
 */
#include "machine/ble/simpleble/QtBluetoothAdapter.h"

#include "machine/ble/simpleble/Exceptions.h"
#include "machine/ble/simpleble/QtBluetoothPeripheral.h"
#include "machine/ble/simpleble/QtBluetoothThread.h"

#include <QBluetoothDeviceDiscoveryAgent>

namespace SimpleBLE {

QtBluetoothAdapter::QtBluetoothAdapter(std::shared_ptr<QtBluetoothThread> thread,
                                       const QBluetoothAddress& address, const QString& name)
    : thread(std::move(thread)), local(address), name(name)
{
}

QtBluetoothAdapter::~QtBluetoothAdapter()
{
    // The agent's signal handlers capture this object, so the agent has to go before the members
    // do, and on the thread that uses it.
    thread->run([this] {
        delete agent;
        agent = nullptr;
    });
}

std::string QtBluetoothAdapter::identifier()
{
    return name.toStdString();
}

BluetoothAddress QtBluetoothAdapter::address()
{
    return local.toString().toStdString();
}

void QtBluetoothAdapter::seen(const QBluetoothDeviceInfo& info)
{
    // A bit test, not a comparison: a dual-mode device reports both the classic and the low-energy
    // bit and passes, a classic-only device is dropped.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    const std::string key = info.address().toString().toStdString();
    std::shared_ptr<QtBluetoothPeripheral> peripheral;
    PeripheralCallback callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = results.find(key);
        // The first sighting in a scan makes the device object; later ones refresh the same
        // object, so handles already given out see the new signal strength.
        if (found == results.end()) {
            peripheral = std::make_shared<QtBluetoothPeripheral>(thread, info, local);
            results.emplace(key, peripheral);
            callback = onFound;
        } else {
            peripheral = found->second;
            peripheral->refresh(info);
            callback = onUpdated;
        }
    }
    if (callback)
        callback(peripheral);
}

// Several signals and scan_stop() can report the end of the same scan. The first clears the active
// flag and calls onStop; the others find it false and return.
void QtBluetoothAdapter::ended()
{
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!active)
            return;
        active = false;
        callback = onStop;
    }
    if (callback)
        callback();
}

void QtBluetoothAdapter::scan_start()
{
    std::string failure;
    thread->run([this, &failure] {
        if (!agent) {
            agent = new QBluetoothDeviceDiscoveryAgent(local);
            // Failure and end signals are connected before the first start.
            QObject::connect(agent,
                             QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(
                                 &QBluetoothDeviceDiscoveryAgent::error),
                             thread->context(), [this] { ended(); });
            QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, thread->context(),
                             [this] { ended(); });
            QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::canceled, thread->context(),
                             [this] { ended(); });
            QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered,
                             thread->context(),
                             [this](const QBluetoothDeviceInfo& info) { seen(info); });
            QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated,
                             thread->context(),
                             [this](const QBluetoothDeviceInfo& info) { seen(info); });
            agent->setLowEnergyDiscoveryTimeout(0); // until stopped
        }
        {
            // Set before the agent starts, so a device or end signal arriving early meets an empty
            // map and an active scan.
            std::lock_guard<std::mutex> lock(mutex);
            results.clear();
            active = true;
        }
        agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        if (agent->error() != QBluetoothDeviceDiscoveryAgent::NoError) {
            std::lock_guard<std::mutex> lock(mutex);
            active = false;
            failure = agent->errorString().toStdString();
            return;
        }
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(mutex);
            callback = onStart;
        }
        if (callback)
            callback();
    });
    // Thrown here, outside the lambda, so that the exception does not have to cross the backend
    // thread.
    if (!failure.empty())
        throw Exception::OperationFailed("Scan could not start: " + failure);
}

void QtBluetoothAdapter::scan_stop()
{
    thread->run([this] {
        if (agent && agent->isActive())
            agent->stop();
        // Marks the end without waiting for the agent's canceled signal, which then changes
        // nothing. If no scan was active, onStop is not called.
        ended();
    });
}

bool QtBluetoothAdapter::scan_is_active()
{
    std::lock_guard<std::mutex> lock(mutex);
    return active;
}

std::vector<std::shared_ptr<PeripheralBackend>> QtBluetoothAdapter::scan_get_results()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::shared_ptr<PeripheralBackend>> out;
    for (auto& entry : results)
        out.push_back(entry.second);
    return out;
}

void QtBluetoothAdapter::set_callback_on_scan_start(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    onStart = std::move(callback);
}

void QtBluetoothAdapter::set_callback_on_scan_stop(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    onStop = std::move(callback);
}

void QtBluetoothAdapter::set_callback_on_scan_found(PeripheralCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    onFound = std::move(callback);
}

void QtBluetoothAdapter::set_callback_on_scan_updated(PeripheralCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    onUpdated = std::move(callback);
}

} // namespace SimpleBLE

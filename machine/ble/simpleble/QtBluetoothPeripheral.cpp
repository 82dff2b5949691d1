/*
 * Turns Qt's signal-driven GATT client into blocking calls. A public call puts a QtBluetoothWait
 * in the pending slot, starts the operation on the backend thread and then waits on its own
 * thread; the signal handlers take the wait out of the slot and finish or fail it. Connecting runs
 * through a chain of signals, from link to service list to the details of each service, and only
 * its end sets ready. The controller and services are used on the backend thread alone, while the
 * mutex guards what both sides touch: pending, ready, callbacks, device and name.
 */
#include "machine/ble/simpleble/QtBluetoothPeripheral.h"

#include "machine/ble/simpleble/Exceptions.h"
#include "machine/ble/simpleble/QtBluetoothThread.h"
#include "machine/ble/simpleble/QtBluetoothWait.h"

#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>

namespace SimpleBLE {

// Blocks until the wait is finished or failed, or the deadline passes. The predicate covers
// spurious wake-ups and a result that came before the call, which returns at once. The word given
// as what opens the error text, as in "Writing timed out."
void QtBluetoothWait::await(std::chrono::milliseconds deadline, const char* what)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!wake.wait_for(lock, deadline, [this] { return done; }))
        throw Exception::OperationFailed(std::string(what) + " timed out.");
    if (!ok)
        throw Exception::OperationFailed(std::string(what) + " failed: " + reason);
}

namespace {

// Makes one spelling for map keys: lower case, no braces. A caller's
// "0000180F-0000-1000-8000-00805F9B34FB" and the same id reported by Qt both become
// "0000180f-0000-1000-8000-00805f9b34fb", so lookups match.
std::string uuidKey(const QBluetoothUuid& uuid)
{
    QString text = uuid.toString().toLower();
    text.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return text.toStdString();
}

std::string uuidKey(const std::string& text)
{
    return uuidKey(QBluetoothUuid(QUuid(QString::fromStdString(text))));
}

QBluetoothUuid toUuid(const std::string& text)
{
    return QBluetoothUuid(QUuid(QString::fromStdString(text)));
}

} // namespace

// Only copies its arguments; the controller is made by the first connect(). That keeps it cheap
// enough for the adapter to call while holding its own lock.
QtBluetoothPeripheral::QtBluetoothPeripheral(std::shared_ptr<QtBluetoothThread> thread,
                                             const QBluetoothDeviceInfo& info,
                                             const QBluetoothAddress& localAdapter)
    : thread(std::move(thread)), local(localAdapter), device(info), name(info.name())
{
}

QtBluetoothPeripheral::~QtBluetoothPeripheral()
{
    // Synchronously: the objects' signals call into this one.
    thread->run([this] {
        for (auto& entry : services)
            delete entry.second;
        services.clear();
        if (controller) {
            // Cut before the link is closed, or the disconnected signal would call failPending()
            // on an object being destroyed.
            QObject::disconnect(controller, nullptr, thread->context(), nullptr);
            controller->disconnectFromDevice();
            delete controller;
            controller = nullptr;
        }
    });
}

void QtBluetoothPeripheral::notBackendThread() const
{
    // A blocking call from a callback would wait on the thread it holds.
    if (thread->onThread())
        throw Exception::OperationFailed("Blocking Bluetooth call made from a Bluetooth callback.");
}

// Called with the adapter's mutex held, so the lock order is adapter first, then device; code
// holding this mutex must not call into the adapter.
void QtBluetoothPeripheral::refresh(const QBluetoothDeviceInfo& info)
{
    std::lock_guard<std::mutex> lock(mutex);
    device = info;
    // A scan response without the name keeps the one seen before.
    if (!info.name().isEmpty())
        name = info.name();
}

std::string QtBluetoothPeripheral::identifier()
{
    std::lock_guard<std::mutex> lock(mutex);
    return name.toStdString();
}

BluetoothAddress QtBluetoothPeripheral::address()
{
    std::lock_guard<std::mutex> lock(mutex);
    return device.address().toString().toStdString();
}

int16_t QtBluetoothPeripheral::rssi()
{
    std::lock_guard<std::mutex> lock(mutex);
    return device.rssi();
}

bool QtBluetoothPeripheral::is_connected()
{
    std::lock_guard<std::mutex> lock(mutex);
    return ready;
}

// Marks the link as down and fails the waiting call, if there is one. Moving the pointer out under
// the lock empties the slot, so when an error and a disconnect both arrive, only the first reaches
// the waiter.
void QtBluetoothPeripheral::failPending(const std::string& why)
{
    std::shared_ptr<QtBluetoothWait> wait;
    {
        std::lock_guard<std::mutex> lock(mutex);
        wait = std::move(pending);
        ready = false;
    }
    if (wait)
        wait->fail(why);
}

// Runs once per device object, on the backend thread; later connects reuse the controller and its
// signal connections.
void QtBluetoothPeripheral::makeController()
{
    QBluetoothDeviceInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex);
        info = device;
    }
    controller = QLowEnergyController::createCentral(info.address(), local, thread->context());
    // Every failure signal is connected before the controller starts.
    QObject::connect(
        controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error),
        thread->context(), [this] { failPending(controller->errorString().toStdString()); });
    QObject::connect(controller, &QLowEnergyController::disconnected, thread->context(),
                     [this] { failPending("the device disconnected"); });
    // Start of the chain that ends in serviceReady(): connected, discoverServices(),
    // discoveryFinished, discoverDetails().
    QObject::connect(controller, &QLowEnergyController::connected, thread->context(),
                     [this] { controller->discoverServices(); });
    QObject::connect(controller, &QLowEnergyController::discoveryFinished, thread->context(),
                     [this] { discoverDetails(); });
}

void QtBluetoothPeripheral::discoverDetails()
{
    // Objects left from an earlier connection are replaced, since this runs again after every
    // reconnect.
    for (auto& entry : services)
        delete entry.second;
    services.clear();
    servicesAwaited = 0;
    for (const QBluetoothUuid& uuid : controller->services()) {
        QLowEnergyService* found = controller->createServiceObject(uuid, thread->context());
        // Not counted, because a service without an object would never report and the count could
        // not reach zero.
        if (!found)
            continue;
        services[uuidKey(uuid)] = found;
        ++servicesAwaited;
        QObject::connect(found, &QLowEnergyService::stateChanged, thread->context(),
                         [this](QLowEnergyService::ServiceState state) {
                             // With three services the count goes 3, 2, 1, 0 and the last one to
                             // be discovered completes the connect. Other states leave it alone.
                             if (state == QLowEnergyService::ServiceDiscovered &&
                                 --servicesAwaited == 0)
                                 serviceReady();
                         });
        QObject::connect(
            found, &QLowEnergyService::characteristicChanged, thread->context(),
            [this](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
                std::function<void(ByteArray)> callback;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    // Looked up by characteristic alone, so a second notify() for the same UUID
                    // replaces the first callback.
                    const auto it = callbacks.find(uuidKey(characteristic.uuid()));
                    if (it != callbacks.end())
                        callback = it->second;
                }
                // Called on a copy and without the lock, so the callback may use getters such as
                // is_connected(), and another thread may unsubscribe meanwhile.
                if (callback)
                    callback(ByteArray(value.constData(), static_cast<size_t>(value.size())));
            });
        // The device's response to write_request() arrives here and releases its caller.
        QObject::connect(found, &QLowEnergyService::characteristicWritten, thread->context(),
                         [this](const QLowEnergyCharacteristic&, const QByteArray&) {
                             std::shared_ptr<QtBluetoothWait> wait;
                             {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 wait = std::move(pending);
                             }
                             if (wait)
                                 wait->finish();
                         });
        // Completes notify() and unsubscribe(), which both wait for the write made by
        // writeConfig().
        QObject::connect(found, &QLowEnergyService::descriptorWritten, thread->context(),
                         [this](const QLowEnergyDescriptor&, const QByteArray&) {
                             std::shared_ptr<QtBluetoothWait> wait;
                             {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 wait = std::move(pending);
                             }
                             if (wait)
                                 wait->finish();
                         });
        // Fails the waiting call but leaves ready as it is: a refused operation does not mean the
        // link is gone.
        QObject::connect(found,
                         QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error),
                         thread->context(), [this](QLowEnergyService::ServiceError) {
                             std::shared_ptr<QtBluetoothWait> wait;
                             {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 wait = std::move(pending);
                             }
                             if (wait)
                                 wait->fail("the device refused the operation");
                         });
    }
    // A second loop, so that the count is complete before any service can report. Started inside
    // the first loop, an early report could bring it to zero with services still to be added.
    for (auto& entry : services)
        entry.second->discoverDetails();
    // With no service objects no state change will come, so the connect is completed here.
    if (servicesAwaited == 0)
        serviceReady();
}

// Sets ready before waking the waiter, so is_connected() is already true when connect() wakes up,
// unless the link has dropped again.
void QtBluetoothPeripheral::serviceReady()
{
    std::shared_ptr<QtBluetoothWait> wait;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready = true;
        wait = std::move(pending);
    }
    if (wait)
        wait->finish();
}

// Reads the service map without a lock, so it must be called on the backend thread, as
// writeConfig() and write_request() do.
QLowEnergyService* QtBluetoothPeripheral::service(const BluetoothUUID& uuid) const
{
    const auto found = services.find(uuidKey(uuid));
    if (found == services.end())
        throw Exception::ServiceNotFound(uuid);
    return found->second;
}

// Returns at once when the device is ready; otherwise returns only after all service details are
// known, so notify() and write_request() can follow directly.
void QtBluetoothPeripheral::connect()
{
    notBackendThread();
    if (is_connected())
        return;
    auto wait = std::make_shared<QtBluetoothWait>();
    thread->run([this, wait] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Stored before the controller starts, so even an immediate failure finds a waiter.
            pending = wait;
        }
        if (!controller)
            makeController();
        controller->connectToDevice();
    });
    try {
        // Waits outside run(), because the backend thread must be free to deliver the signals that
        // end the wait.
        wait->await(kConnectDeadline, "Connecting");
    } catch (...) {
        // A failure or time-out may leave a half-open link or a discovery under way; it is closed
        // before the error goes on to the caller.
        thread->run([this] {
            if (controller)
                controller->disconnectFromDevice();
        });
        throw;
    }
}

void QtBluetoothPeripheral::disconnect()
{
    notBackendThread();
    // Comes before the controller is told, so a call waiting in another thread ends with this
    // reason, for example "Writing failed: the link was closed", and is_connected() is false from
    // here on.
    failPending("the link was closed");
    thread->run([this] {
        if (controller)
            controller->disconnectFromDevice();
    });
}

// Switches notifications on or off by writing the characteristic's client configuration
// descriptor. Runs on the backend thread and throws there; its callers carry the exception back.
// The wait enters the slot only after all checks pass, so a failed lookup leaves none behind.
void QtBluetoothPeripheral::writeConfig(const BluetoothUUID& serviceUuid,
                                        const BluetoothUUID& characteristicUuid, bool enable,
                                        const std::shared_ptr<QtBluetoothWait>& wait)
{
    QLowEnergyService* found = service(serviceUuid);
    const QLowEnergyCharacteristic characteristic =
        found->characteristic(toUuid(characteristicUuid));
    if (!characteristic.isValid())
        throw Exception::CharacteristicNotFound(characteristicUuid);
    const QLowEnergyDescriptor config =
        characteristic.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration);
    if (!config.isValid())
        throw Exception::OperationFailed("The characteristic cannot notify.");
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = wait;
    }
    // The descriptor is a 16-bit little-endian value: bytes 01 00 mean 0x0001, the notification
    // bit, and 00 00 clears it.
    found->writeDescriptor(config,
                           enable ? QByteArray::fromHex("0100") : QByteArray::fromHex("0000"));
}

void QtBluetoothPeripheral::notify(const BluetoothUUID& serviceUuid,
                                   const BluetoothUUID& characteristicUuid,
                                   std::function<void(ByteArray)> callback)
{
    notBackendThread();
    if (!is_connected())
        throw Exception::NotConnected();
    auto wait = std::make_shared<QtBluetoothWait>();
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Registered before the descriptor is written, as the first value may arrive right after
        // the device accepts it.
        callbacks[uuidKey(characteristicUuid)] = std::move(callback);
    }
    thread->run([&] {
        try {
            writeConfig(serviceUuid, characteristicUuid, true, wait);
        } catch (...) {
            // Kept and rethrown after run(), so the caller receives the original exception type,
            // such as ServiceNotFound, on its own thread.
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    wait->await(kWriteDeadline, "Subscribing");
}

void QtBluetoothPeripheral::unsubscribe(const BluetoothUUID& serviceUuid,
                                        const BluetoothUUID& characteristicUuid)
{
    notBackendThread();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Erased first, so values that still arrive are dropped whether or not the write below
        // succeeds.
        callbacks.erase(uuidKey(characteristicUuid));
    }
    // Without a link there is no descriptor to write, and this is not treated as an error, unlike
    // in notify().
    if (!is_connected())
        return;
    auto wait = std::make_shared<QtBluetoothWait>();
    std::exception_ptr failure;
    thread->run([&] {
        try {
            writeConfig(serviceUuid, characteristicUuid, false, wait);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    wait->await(kWriteDeadline, "Unsubscribing");
}

// Returns once the device has acknowledged the data. Lookup errors are thrown before anything is
// sent; a refusal, a lost link or a time-out surfaces from the wait as OperationFailed.
void QtBluetoothPeripheral::write_request(const BluetoothUUID& serviceUuid,
                                          const BluetoothUUID& characteristicUuid,
                                          const ByteArray& data)
{
    notBackendThread();
    if (!is_connected())
        throw Exception::NotConnected();
    auto wait = std::make_shared<QtBluetoothWait>();
    std::exception_ptr failure;
    thread->run([&] {
        try {
            QLowEnergyService* found = service(serviceUuid);
            const QLowEnergyCharacteristic characteristic =
                found->characteristic(toUuid(characteristicUuid));
            if (!characteristic.isValid())
                throw Exception::CharacteristicNotFound(characteristicUuid);
            {
                std::lock_guard<std::mutex> lock(mutex);
                pending = wait;
            }
            // The mode matters: Qt emits characteristicWritten only for writes with a response,
            // and without that signal the wait would run into its deadline.
            found->writeCharacteristic(characteristic,
                                       QByteArray(data.data(), static_cast<int>(data.size())),
                                       QLowEnergyService::WriteWithResponse);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    wait->await(kWriteDeadline, "Writing");
}

} // namespace SimpleBLE

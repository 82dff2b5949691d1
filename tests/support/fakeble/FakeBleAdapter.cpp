/*
 * Plays a local adapter from memory: advertise() and leave() edit the devices in range,
 * scan_start() copies them into the results, and a running scan adds newcomers. Callbacks never
 * run inside the call that causes them; they are posted to the dispatcher and run there in posting
 * order. One mutex guards the lists, flags, counters and callbacks, and it is free again before a
 * callback is called, so a callback may use the adapter. The adapter must be owned by a
 * shared_ptr, since posted work holds it through shared_from_this().
 */
#include "tests/support/fakeble/FakeBleAdapter.h"

#include "machine/ble/simpleble/Exceptions.h"
#include "tests/support/fakeble/FakeBleDispatcher.h"
#include "tests/support/fakeble/FakeBlePeripheral.h"

#include <algorithm>

FakeBleAdapter::FakeBleAdapter(std::shared_ptr<FakeBleDispatcher> dispatcher,
                               std::string identifier, std::string address)
    : dispatcher(std::move(dispatcher)), adapterIdentifier(std::move(identifier)),
      adapterAddress(std::move(address))
{
}

// The captured self keeps the adapter alive until the queued report has run. If the callback is
// empty by then, the report is dropped.
void FakeBleAdapter::report(const std::shared_ptr<FakeBlePeripheral>& peripheral, bool updated)
{
    // The callback is read when the report runs, as a stack reads its own.
    dispatcher->post([self = shared_from_this(), peripheral, updated] {
        FakeBleAdapter* adapter = self.get();
        PeripheralCallback callback;
        {
            std::lock_guard<std::mutex> lock(adapter->mutex);
            callback = updated ? adapter->onUpdated : adapter->onFound;
        }
        if (callback)
            callback(peripheral);
    });
}

void FakeBleAdapter::advertise(const std::shared_ptr<FakeBlePeripheral>& peripheral)
{
    bool scanning = false;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Advertising again must not list a device twice, or the next scan would report it twice.
        if (std::find(inRange.begin(), inRange.end(), peripheral) == inRange.end())
            inRange.push_back(peripheral);
        scanning = active;
        if (scanning) {
            // Looked up before the push, since afterwards the device would always count as known.
            // One that scan_start() already copied is therefore updated, not found.
            known = std::find(results.begin(), results.end(), peripheral) != results.end();
            if (!known)
                results.push_back(peripheral);
        }
    }
    if (scanning)
        report(peripheral, known);
}

// Only the range changes: the results still hold the device until the next scan_start(). Leaving
// twice does nothing.
void FakeBleAdapter::leave(const std::shared_ptr<FakeBlePeripheral>& peripheral)
{
    std::lock_guard<std::mutex> lock(mutex);
    inRange.erase(std::remove(inRange.begin(), inRange.end(), peripheral), inRange.end());
}

void FakeBleAdapter::setScanStartThrows(bool value)
{
    std::lock_guard<std::mutex> lock(mutex);
    startThrows = value;
}

void FakeBleAdapter::setScanStopThrows(bool value)
{
    std::lock_guard<std::mutex> lock(mutex);
    stopThrows = value;
}

void FakeBleAdapter::setCallbacksThrow(bool value)
{
    std::lock_guard<std::mutex> lock(mutex);
    callbacksThrow = value;
}

int FakeBleAdapter::scanStarts() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return starts;
}

int FakeBleAdapter::scanStops() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return stops;
}

std::string FakeBleAdapter::identifier()
{
    return adapterIdentifier;
}

SimpleBLE::BluetoothAddress FakeBleAdapter::address()
{
    return adapterAddress;
}

void FakeBleAdapter::scan_start()
{
    std::vector<std::shared_ptr<FakeBlePeripheral>> found;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Counted before the throw, so scanStarts() includes failed attempts; a failure leaves
        // active and results as they were.
        ++starts;
        if (startThrows)
            throw SimpleBLE::Exception::OperationFailed("Scan could not start.");
        active = true;
        // Replaces the last scan's results, which drops devices that have left since.
        results = inRange;
        found = results;
    }
    // Posted ahead of the found reports, so the start callback runs before them.
    dispatcher->post([self = shared_from_this()] {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            callback = self->onStart;
        }
        if (callback)
            callback();
    });
    // Walks the local copy, since results may change once the mutex is free.
    for (const auto& each : found)
        report(each, false);
}

// Reports queued earlier still run, ahead of the stop callback. When told to throw, the call is
// counted but the scan stays active.
void FakeBleAdapter::scan_stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++stops;
        if (stopThrows)
            throw SimpleBLE::Exception::OperationFailed("Scan could not stop.");
        active = false;
    }
    dispatcher->post([self = shared_from_this()] {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            callback = self->onStop;
        }
        if (callback)
            callback();
    });
}

bool FakeBleAdapter::scan_is_active()
{
    std::lock_guard<std::mutex> lock(mutex);
    return active;
}

// Builds a new vector of base class pointers under the lock: a later scan does not change the
// caller's list, though the devices in it are shared.
std::vector<std::shared_ptr<SimpleBLE::PeripheralBackend>> FakeBleAdapter::scan_get_results()
{
    std::lock_guard<std::mutex> lock(mutex);
    return {results.begin(), results.end()};
}

// A refusal throws before the assignment, so the earlier callback stays in place; the other three
// setters keep the same rule.
void FakeBleAdapter::set_callback_on_scan_start(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (callbacksThrow)
        throw SimpleBLE::Exception::OperationFailed("Callback refused.");
    onStart = std::move(callback);
}

void FakeBleAdapter::set_callback_on_scan_stop(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (callbacksThrow)
        throw SimpleBLE::Exception::OperationFailed("Callback refused.");
    onStop = std::move(callback);
}

void FakeBleAdapter::set_callback_on_scan_found(PeripheralCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (callbacksThrow)
        throw SimpleBLE::Exception::OperationFailed("Callback refused.");
    onFound = std::move(callback);
}

void FakeBleAdapter::set_callback_on_scan_updated(PeripheralCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (callbacksThrow)
        throw SimpleBLE::Exception::OperationFailed("Callback refused.");
    onUpdated = std::move(callback);
}

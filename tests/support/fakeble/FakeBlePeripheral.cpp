/*
 * Plays a remote device whose calls follow outcomes set by the test. The layer's calls change the
 * link, the subscriptions and the write log under one mutex; notifications look up a stored
 * callback and post it to the dispatcher. Callbacks and the write handler are called with the
 * mutex free, so they may call back into the device. A subscription needs a connection first, and
 * it ends with unsubscribe(), disconnect() or a dropped link.
 */
#include "tests/support/fakeble/FakeBlePeripheral.h"

#include "machine/ble/simpleble/Exceptions.h"
#include "tests/support/fakeble/FakeBleDispatcher.h"

FakeBlePeripheral::FakeBlePeripheral(std::shared_ptr<FakeBleDispatcher> dispatcher,
                                     std::string address, std::string name, int16_t rssi)
    : dispatcher(std::move(dispatcher)), deviceAddress(std::move(address)), name(std::move(name)),
      signal(rssi)
{
}

void FakeBlePeripheral::setName(std::string value)
{
    std::lock_guard<std::mutex> lock(mutex);
    name = std::move(value);
}

void FakeBlePeripheral::setRssi(int16_t value)
{
    std::lock_guard<std::mutex> lock(mutex);
    signal = value;
}

void FakeBlePeripheral::setConnectOutcome(Outcome outcome)
{
    std::lock_guard<std::mutex> lock(mutex);
    connectOutcome = outcome;
}

void FakeBlePeripheral::setNotifyOutcome(Outcome outcome)
{
    std::lock_guard<std::mutex> lock(mutex);
    notifyOutcome = outcome;
}

void FakeBlePeripheral::setWriteOutcome(Outcome outcome)
{
    std::lock_guard<std::mutex> lock(mutex);
    writeOutcome = outcome;
}

void FakeBlePeripheral::setDisconnectOutcome(Outcome outcome)
{
    std::lock_guard<std::mutex> lock(mutex);
    disconnectOutcome = outcome;
}

// Must be set before connect() checks it; a connect that is already past its wait is not held.
void FakeBlePeripheral::holdConnect()
{
    std::lock_guard<std::mutex> lock(mutex);
    held = true;
}

void FakeBlePeripheral::releaseConnect()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
    }
    released.notify_all();
}

// The flag can be seen as true only while a connect is really blocked or just waking, because an
// unheld connect sets and clears it without giving up the mutex.
bool FakeBlePeripheral::connectWaiting() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waiting;
}

void FakeBlePeripheral::setWriteHandler(WriteHandler handler)
{
    std::lock_guard<std::mutex> lock(mutex);
    writeHandler = std::move(handler);
}

// No callback announces the loss; it shows in is_connected() and in the calls that then throw. The
// subscriptions are not moved to replaced, so they cannot be used for a stale notification.
void FakeBlePeripheral::dropLink()
{
    std::lock_guard<std::mutex> lock(mutex);
    connected = false;
    subscriptions.clear();
}

bool FakeBlePeripheral::deliver(const Callback& callback, const std::string& bytes)
{
    if (!callback)
        return false;
    // Copies callback and bytes into the queue, so an unsubscribe after this point does not stop
    // the delivery. True means queued, not yet run.
    dispatcher->post([callback, bytes] { callback(bytes); });
    return true;
}

bool FakeBlePeripheral::sendNotification(const std::string& characteristic,
                                         const std::string& bytes)
{
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = subscriptions.find(characteristic);
        if (found != subscriptions.end())
            callback = found->second;
    }
    return deliver(callback, bytes);
}

// Uses what notify() or unsubscribe() last put aside for this characteristic; false until one of
// them has done so.
bool FakeBlePeripheral::sendStaleNotification(const std::string& characteristic,
                                              const std::string& bytes)
{
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = replaced.find(characteristic);
        if (found != replaced.end())
            callback = found->second;
    }
    return deliver(callback, bytes);
}

std::vector<std::pair<std::string, std::string>> FakeBlePeripheral::writes() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return written;
}

void FakeBlePeripheral::clearWrites()
{
    std::lock_guard<std::mutex> lock(mutex);
    written.clear();
}

int FakeBlePeripheral::connectCalls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return connects;
}

int FakeBlePeripheral::disconnectCalls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return disconnects;
}

int FakeBlePeripheral::unsubscribeCalls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return unsubscribes;
}

bool FakeBlePeripheral::subscribed(const std::string& characteristic) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return subscriptions.count(characteristic) > 0;
}

std::string FakeBlePeripheral::identifier()
{
    std::lock_guard<std::mutex> lock(mutex);
    return name;
}

SimpleBLE::BluetoothAddress FakeBlePeripheral::address()
{
    return deviceAddress;
}

int16_t FakeBlePeripheral::rssi()
{
    std::lock_guard<std::mutex> lock(mutex);
    return signal;
}

bool FakeBlePeripheral::is_connected()
{
    std::lock_guard<std::mutex> lock(mutex);
    return connected;
}

void FakeBlePeripheral::connect()
{
    std::unique_lock<std::mutex> lock(mutex);
    ++connects;
    waiting = true;
    // Waiting gives up the mutex, so releaseConnect() and the getters work meanwhile. The outcome
    // is read after the wait, so a test can still change it while the connect is held.
    released.wait(lock, [this] { return !held; });
    waiting = false;
    switch (connectOutcome) {
    case Outcome::Done:
        connected = true;
        return;
    // Returns normally without setting connected, so the caller learns of the refusal only by
    // asking is_connected().
    case Outcome::Refused:
        return;
    case Outcome::Throws:
        throw SimpleBLE::Exception::OperationFailed("Connection refused by peer.");
    }
}

void FakeBlePeripheral::disconnect()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++disconnects;
    // A failed disconnect leaves the link and its subscriptions in place. Refused is not told
    // apart here and acts like Done, as it does in notify() and write_request().
    if (disconnectOutcome == Outcome::Throws)
        throw SimpleBLE::Exception::OperationFailed("Disconnect failed.");
    connected = false;
    subscriptions.clear();
}

// The service is ignored: subscriptions are kept by characteristic alone.
void FakeBlePeripheral::notify(const SimpleBLE::BluetoothUUID&,
                               const SimpleBLE::BluetoothUUID& characteristic,
                               std::function<void(SimpleBLE::ByteArray)> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected)
        throw SimpleBLE::Exception::NotConnected();
    if (notifyOutcome == Outcome::Throws)
        throw SimpleBLE::Exception::OperationFailed("Descriptor write failed.");
    auto& slot = subscriptions[characteristic];
    // A new entry starts as an empty callback, so only a real earlier subscription is put aside.
    if (slot)
        replaced[characteristic] = slot;
    slot = std::move(callback);
}

void FakeBlePeripheral::unsubscribe(const SimpleBLE::BluetoothUUID&,
                                    const SimpleBLE::BluetoothUUID& characteristic)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Counted even when nothing was subscribed; such a call changes nothing else, and a missing
    // connection does not make it throw.
    ++unsubscribes;
    const auto found = subscriptions.find(characteristic);
    if (found != subscriptions.end()) {
        replaced[characteristic] = found->second;
        subscriptions.erase(found);
    }
}

void FakeBlePeripheral::write_request(const SimpleBLE::BluetoothUUID&,
                                      const SimpleBLE::BluetoothUUID& characteristic,
                                      const SimpleBLE::ByteArray& data)
{
    WriteHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!connected)
            throw SimpleBLE::Exception::NotConnected();
        if (writeOutcome == Outcome::Throws)
            throw SimpleBLE::Exception::OperationFailed("Write not acknowledged.");
        // Reached only by accepted writes, so writes() lists neither failed nor unconnected ones.
        written.emplace_back(characteristic, data);
        handler = writeHandler;
    }
    // Called after unlocking, because a handler may answer with sendNotification() or call
    // dropLink(), which take the same mutex.
    if (handler)
        handler(characteristic, data);
}

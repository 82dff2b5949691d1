#pragma once
// A scripted remote device of the fake Bluetooth stack: its advertisement,
// the outcome of each call (done, refused, or an exception), a connect that
// can be held until the test lets it go, the writes it received, and
// notifications (also late ones, from callbacks already replaced) that run
// on the stack's thread.

#include "machine/ble/simpleble/PeripheralBackend.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class FakeBleDispatcher;

class FakeBlePeripheral : public SimpleBLE::PeripheralBackend
{
public:
    enum class Outcome { Done, Refused, Throws };
    using WriteHandler =
        std::function<void(const std::string& characteristic, const std::string& bytes)>;

    FakeBlePeripheral(std::shared_ptr<FakeBleDispatcher> dispatcher, std::string address,
                      std::string name, int16_t rssi);

    // The script.
    void setName(std::string name);
    void setRssi(int16_t value);
    void setConnectOutcome(Outcome outcome);
    void setNotifyOutcome(Outcome outcome);
    void setWriteOutcome(Outcome outcome);
    void setDisconnectOutcome(Outcome outcome);
    // A held connect blocks until releaseConnect().
    void holdConnect();
    void releaseConnect();
    bool connectWaiting() const;
    // Called on the writer's thread for every successful write.
    void setWriteHandler(WriteHandler handler);
    // The device drops the link (its subscriptions go with it).
    void dropLink();

    // A notification from the device on the subscribed characteristic; runs
    // on the stack's thread. False when nothing is subscribed.
    bool sendNotification(const std::string& characteristic, const std::string& bytes);
    // The same through the callback a later subscription replaced, as a
    // stack that still had it in flight would.
    bool sendStaleNotification(const std::string& characteristic, const std::string& bytes);

    // What happened.
    std::vector<std::pair<std::string, std::string>> writes() const;
    void clearWrites();
    int connectCalls() const;
    int disconnectCalls() const;
    int unsubscribeCalls() const;
    bool subscribed(const std::string& characteristic) const;

    // PeripheralBackend.
    std::string identifier() override;
    SimpleBLE::BluetoothAddress address() override;
    int16_t rssi() override;
    bool is_connected() override;
    void connect() override;
    void disconnect() override;
    void notify(const SimpleBLE::BluetoothUUID& service,
                const SimpleBLE::BluetoothUUID& characteristic,
                std::function<void(SimpleBLE::ByteArray)> callback) override;
    void unsubscribe(const SimpleBLE::BluetoothUUID& service,
                     const SimpleBLE::BluetoothUUID& characteristic) override;
    void write_request(const SimpleBLE::BluetoothUUID& service,
                       const SimpleBLE::BluetoothUUID& characteristic,
                       const SimpleBLE::ByteArray& data) override;

private:
    using Callback = std::function<void(SimpleBLE::ByteArray)>;
    bool deliver(const Callback& callback, const std::string& bytes);

    const std::shared_ptr<FakeBleDispatcher> dispatcher;
    const std::string deviceAddress;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::string name;
    int16_t signal;
    bool connected = false;
    bool held = false;
    bool waiting = false;
    Outcome connectOutcome = Outcome::Done;
    Outcome notifyOutcome = Outcome::Done;
    Outcome writeOutcome = Outcome::Done;
    Outcome disconnectOutcome = Outcome::Done;
    WriteHandler writeHandler;
    std::map<std::string, Callback> subscriptions;
    std::map<std::string, Callback> replaced;
    std::vector<std::pair<std::string, std::string>> written;
    int connects = 0;
    int disconnects = 0;
    int unsubscribes = 0;
};

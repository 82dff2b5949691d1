#pragma once
// A remote device of the Qt Bluetooth backend. Its controller and service
// objects live on the backend thread; connect waits up to 15 s (service
// details included), notify and writes up to 5 s. Notifications enable the
// 0x2902 descriptor and arrive on the backend thread.

#include "machine/ble/simpleble/PeripheralBackend.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>

#include <map>
#include <memory>
#include <mutex>

class QLowEnergyController;
class QLowEnergyService;

namespace SimpleBLE {

class QtBluetoothThread;
class QtBluetoothWait;

class QtBluetoothPeripheral : public PeripheralBackend,
                              public std::enable_shared_from_this<QtBluetoothPeripheral>
{
public:
    static constexpr std::chrono::milliseconds kConnectDeadline{15000};
    static constexpr std::chrono::milliseconds kWriteDeadline{5000};

    QtBluetoothPeripheral(std::shared_ptr<QtBluetoothThread> thread,
                          const QBluetoothDeviceInfo& info, const QBluetoothAddress& localAdapter);
    ~QtBluetoothPeripheral() override;

    // A newer advertisement of the same device (backend thread).
    void refresh(const QBluetoothDeviceInfo& info);

    std::string identifier() override;
    BluetoothAddress address() override;
    int16_t rssi() override;
    bool is_connected() override;
    void connect() override;
    void disconnect() override;
    void notify(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                std::function<void(ByteArray)> callback) override;
    void unsubscribe(const BluetoothUUID& service, const BluetoothUUID& characteristic) override;
    void write_request(const BluetoothUUID& service, const BluetoothUUID& characteristic,
                       const ByteArray& data) override;

private:
    // Backend thread only.
    void makeController();
    void discoverDetails();
    void serviceReady();
    void failPending(const std::string& why);
    QLowEnergyService* service(const BluetoothUUID& uuid) const;
    void writeConfig(const BluetoothUUID& service, const BluetoothUUID& characteristic, bool enable,
                     const std::shared_ptr<QtBluetoothWait>& wait);
    void notBackendThread() const;

    const std::shared_ptr<QtBluetoothThread> thread;
    const QBluetoothAddress local;
    mutable std::mutex mutex;
    QBluetoothDeviceInfo device;
    QString name;
    bool ready = false;
    std::shared_ptr<QtBluetoothWait> pending;
    QLowEnergyController* controller = nullptr;
    std::map<std::string, QLowEnergyService*> services;
    std::map<std::string, std::function<void(ByteArray)>> callbacks;
    int servicesAwaited = 0;
};

} // namespace SimpleBLE

#pragma once
// Finds the maker's machines (controller profile) or TMS accessories (TMS
// profile) among advertising Bluetooth LE devices and keeps process-wide
// caches of them. Lives on the BLE thread; made on its creator's thread,
// moved there by its owner, then setupOnBleThread runs there.
//
// The host has one adapter, so the scanner arbitrates its users: controller
// discovery and BluFi clients always win it, stopping a TMS scan with a
// ScanBlocked to it; a TMS scan is refused while either holds it.
//
// Threads: the owner sets are touched on the BLE thread only; the caches are
// written on the layer's callback thread and read from any thread under
// s_cacheMutex; the scan callbacks emit from the callback thread, so
// receivers connect queued. isScanning() answers from a mirrored atomic
// flag, so it never waits on a BLE thread held by a long connect.

#include "machine/ble/simpleble/Adapter.h"
#include "machine/ble/simpleble/Peripheral.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class ThreadCallRelay;

class BleAdapterOwners;

class BluetoothDeviceScanner : public QObject
{
    Q_OBJECT
public:
    enum class Profile : int { Controller = 0, Tms = 1 };

    struct DeviceInfo
    {
        std::string address;
        std::string name;
        int rssi = 0;
    };

    explicit BluetoothDeviceScanner(QObject* parent = nullptr);
    BluetoothDeviceScanner(Profile profile, QObject* parent = nullptr);
    ~BluetoothDeviceScanner() override;

    Profile profile() const { return scanProfile; }

    // Any thread. A duration below 1 scans until stopped.
    void startScanning(int durationMs);
    // Any thread; blocks until the BLE thread has stopped the scan.
    void stopScanning();
    bool isScanning() const;
    // Any thread, before the scanner's owner lets it go (at exit, say):
    // refuses every scan from now on, those already queued to the BLE
    // thread included, and returns once that thread has stopped a running
    // scan and passed every start queued before. A start left in the queue
    // would otherwise make the platform's Bluetooth backend while the
    // program tears down. The destructor does the same.
    void shutdown();
    bool isShutDown() const { return closing.load(); }

    static void clearCache();
    static std::optional<SimpleBLE::Peripheral> getCachedPeripheral(const std::string& address);
    static std::optional<SimpleBLE::Peripheral> GetCachedPeripheral(const std::string& address,
                                                                    Profile profile);
    static std::vector<DeviceInfo> getDiscoveredDeviceInfos();
    static std::map<std::string, SimpleBLE::Peripheral> getDiscoveredDevices();
    static bool isBluetoothHardwareEnabled();

    // On the BLE thread: a BluFi client takes or gives back the adapter,
    // in the record it holds (BleAdapterOwners.h).
    static void RegisterControllerCallbackOwner(BleAdapterOwners& owners, const void* owner);
    static void UnregisterControllerCallbackOwner(BleAdapterOwners& owners, const void* owner);

    void ReleaseScanOwnership();

    // The three refusal texts of ScanBlocked.
    static QString tmsRefusedText();
    static QString tmsStoppedForDiscoveryText();
    static QString tmsStoppedForProvisioningText();

public slots:
    void setupOnBleThread();
    bool doInit();
    void doStartScanning(int duration_ms);
    void doStopScanning();
    bool doIsScanning();
    void doClearCache();

signals:
    void deviceDiscovered(QString address, QString name, int rssi);
    void deviceUpdated(QString address, QString name, int rssi);
    void scanCompleted(int count);
    void ScanBlocked(QString reason);

private:
    struct CallbackGuard;

    // On the layer's callback thread.
    void processScanResult(SimpleBLE::Peripheral peripheral, bool updated);
    void clearProfileCache();
    int profileCacheSize() const;
    void setScanning(bool value);

    SimpleBLE::Adapter adapter;
    bool scanning = false;
    std::atomic<bool> scanningMirror{false};
    std::atomic<bool> closing{false};
    bool initialised = false;
    QTimer* stopTimer = nullptr;
    // A child, so it moves with the scanner: runs the blocking stop there.
    ThreadCallRelay* callRelay = nullptr;
    Profile scanProfile = Profile::Controller;
    std::shared_ptr<CallbackGuard> guard;

    static std::mutex s_cacheMutex;
    static std::map<std::string, SimpleBLE::Peripheral> s_peripheralCache;
    static std::map<std::string, DeviceInfo> s_deviceInfoCache;
    static std::map<std::string, SimpleBLE::Peripheral> tms_cache_;
    // Held to the end of the destructor (BleAdapterOwners.h).
    std::shared_ptr<BleAdapterOwners> owners;
};

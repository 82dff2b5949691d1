#pragma once
// The registry of machines the program could connect to, keyed by device
// id and fed by four discoverers: the network announcements the host's
// machine detector records, the USB finder, the serial port scanner and
// the Bluetooth LE scanner (made at the first Bluetooth discovery). Each
// discoverer's finished scan reconciles that kind's part of the list;
// changes wait in pending lists and go out as one batch every 500 ms.
//
// The service and its own discoverers live on the thread that made it;
// the list is locked, so copies may be taken from any thread. No signal
// is emitted while a lock is held.

#include "libusbport/QUsbDeviceInfo.h"
#include "machine/discovery/DiscoveredMachine.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/SerialPortInfo.h"
#include "machine/transport/DiscoveredDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class BluetoothDeviceScanner;
class QTimer;
class SerialPortScanner;
class USBDeviceFinder;

class DeviceDiscoveryService : public QObject
{
    Q_OBJECT

public:
    enum DiscoveryMode : int {
        DISCOVERY_NONE = 0,
        DISCOVERY_NETWORK = 1,
        DISCOVERY_USB = 2,
        DISCOVERY_SERIAL = 4,
        DISCOVERY_BLUETOOTH = 8,
        DISCOVERY_ALL = 15,
        // The short names the device list uses.
        Network = DISCOVERY_NETWORK,
        Usb = DISCOVERY_USB,
        Serial = DISCOVERY_SERIAL,
        Bluetooth = DISCOVERY_BLUETOOTH,
    };
    Q_ENUM(DiscoveryMode)

    static constexpr int kBatchIntervalMs = 500;
    static constexpr int kNetworkSweepAgeSeconds = 60;

    using Filter = std::function<bool(const DiscoveredDevice&)>;
    using Sorter = std::function<bool(const DiscoveredDevice&, const DiscoveredDevice&)>;
    // Seams: the USB interfaces as the finder lists them, and Bluetooth
    // peripherals that stand for the scanner's (none is made then).
    using UsbLister = std::function<QList<QUsbDeviceInfo>()>;
    using BluetoothSource = std::function<std::vector<DiscoveredDevice>()>;
    // Wall-clock seconds since the epoch: the lastSeen stamps. Ages run on
    // the steady clock from when the service heard of a device, so that a
    // step of the wall clock neither drops devices nor keeps them.
    using WallClock = std::function<int64_t()>;

    explicit DeviceDiscoveryService(QObject* parent = nullptr);
    ~DeviceDiscoveryService() override;

    // ---- discoverers ----
    MachineDetector* networkDiscoverer() const { return m_detector; }
    USBDeviceFinder* usbDiscoverer() const { return m_usbFinder.get(); }
    SerialPortScanner* serialDiscoverer() const { return m_serialScanner.get(); }
    // Listens through the host's shared announcement socket (not owned)
    // instead of the service's own detector.
    void setMachineDetector(MachineDetector* detector);
    MachineDetector* machineDetector() const { return m_detector; }
    // Whether a shared detector replaced the service's own.
    bool sharesDetector() const { return m_detector != m_ownDetector.get(); }
    void setUsbLister(UsbLister lister) { m_usbLister = std::move(lister); }
    void setBluetoothSource(BluetoothSource source) { m_bluetoothSource = std::move(source); }
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }
    void setClock(std::shared_ptr<::Clock> clock) { m_clock = std::move(clock); }
    // Makes the Bluetooth LE scanner (controller profile) on the BLE
    // thread unless it exists, and waits until it is set up there.
    void ensureBleDiscoverer();
    // Hands the scanner to its thread for deletion (it stops there).
    void destroyBleDiscoverer();
    bool hasBleDiscoverer() const { return m_bleDiscoverer != nullptr; }
    BluetoothDeviceScanner* bleDiscoverer() const { return m_bleDiscoverer; }

    // ---- discovery ----
    void startDiscovery(int modes, int durationMs);
    void stopDiscovery(int modes);
    void refreshDevices(int modes);
    // Ends the running network window and Bluetooth scan now, their
    // findings kept, as if they had run out; nothing waits on the BLE
    // thread (the scanner stops by its own timer).
    void finishDiscovery();
    bool isDiscovering() const;
    int currentDiscoveryModes() const;
    // Announcements the detector counted since the discovery started.
    int announcementsHeard() const;
    // Whether the host has a Bluetooth adapter that is on (a stand-in
    // source counts as one). Asks the BLE thread, so not for a hot path.
    bool bluetoothAdapterPresent() const;

    // ---- the list ----
    std::vector<DiscoveredDevice> getAllDevices() const;
    std::vector<DiscoveredDevice> getDevicesByType(ConnectionType type) const;
    std::vector<DiscoveredDevice> findDevicesByConnectionType(ConnectionType type) const;
    std::vector<DiscoveredDevice> findDevicesByVidPid(uint16_t vid, uint16_t pid) const;
    std::vector<DiscoveredDevice> getOnlineDevices(int maxAgeSeconds) const;
    std::vector<DiscoveredDevice> getFilteredDevices() const;
    std::vector<DiscoveredDevice> getSortedDevices() const;
    DiscoveredDevice getDeviceById(const std::string& id) const;
    bool hasDevice(const std::string& id) const;
    int deviceCount() const;
    int deviceCountByType(ConnectionType type) const;
    std::map<ConnectionType, int> deviceCounts() const;
    void setFilter(Filter filter);
    void setSorter(Sorter sorter);
    bool passesFilter(const DiscoveredDevice& device) const;
    std::vector<DiscoveredDevice> sortDevices(const std::vector<DiscoveredDevice>& devices) const;
    bool addOrUpdateDevice(const DiscoveredDevice& device);
    bool markDeviceBusy(const std::string& id, bool busy);
    bool updateDeviceLastSeen(const std::string& id);
    bool removeDevice(const std::string& id);
    void clearAllDevices();
    void clearAppointTypeDevice(ConnectionType type);
    void cleanupExpiredDevices(int maxAgeSeconds);
    void setDefaultDiscoveryDuration(int ms) { m_defaultDiscoveryDuration = ms; }
    void setDeviceTimeout(int ms) { m_deviceTimeout = ms; }
    void setCleanupInterval(int ms);
    // Pending changes not yet delivered; for tests.
    size_t pendingChangeCount() const;

    // ---- ids and conversions (no state of the service) ----
    static std::string connectionTypeToString(ConnectionType type);
    static ConnectionType stringToConnectionType(const std::string& text);
    static std::string generateNetworkDeviceId(const DiscoveredMachine& machine);
    static std::string generateUsbDeviceId(const QUsbDeviceInfo& info);
    static std::string generateSerialDeviceId(const SerialPortInfo& info);
    static DiscoveredDevice convertToDevice(const DiscoveredMachine& machine);
    static DiscoveredDevice convertToDevice(const QUsbDeviceInfo& info);
    static DiscoveredDevice convertToDevice(const SerialPortInfo& info);
    static DiscoveredDevice convertToBleDevice(const std::string& address, const std::string& name,
                                               int rssi);
    static int64_t nowSeconds();

public slots:
    void onNetworkScanCompleted(int machineCount);
    void onNetworkDeviceDiscovered(DiscoveredMachine machine);
    void onNetworkDeviceUpdated(DiscoveredMachine machine);
    void onNetworkDeviceLost(std::string machineId);
    void onUSBDeviceFound(QUsbDeviceInfo info);
    void onUSBDeviceRemoved(QString deviceId);
    void onUSBDeviceListUpdated();
    void onSerialPortDiscovered(SerialPortInfo info);
    void onSerialPortUpdated(SerialPortInfo info);
    void onSerialPortRemoved(std::string portName);
    void onSerialPortStatusChanged(std::string portName, bool isBusy);
    void onSerialScanCompleted(int portCount);
    void onBleDeviceDiscovered(QString address, QString name, int rssi);
    void onBleDeviceUpdated(QString address, QString name, int rssi);
    void onBleScanCompleted(int deviceCount);
    void onCleanupTimer();

signals:
    void deviceDiscovered(DiscoveredDevice device);
    void deviceUpdated(DiscoveredDevice device);
    void deviceLost(std::string deviceId);
    void deviceListChanged();
    void deviceStatusChanged(std::string deviceId, bool busy);
    void discoveryStarted(int modes);
    void discoveryStopped(int modes);
    void discoveryProgress(int current, int total, ConnectionType type);
    void scanCompleted(int totalDevices, int newDevices, int removedDevices);

private:
    void connectDetector();
    void connectDiscovererSignals();
    void emitBatchUpdates();
    void checkScanCompletion();
    // The caller holds m_deviceMutex.
    bool removeDeviceInternal(const std::string& id);
    // The caller holds m_deviceMutex. Stamps the device as heard lastSeen
    // seconds of the wall clock ago.
    void stampHeard(const DiscoveredDevice& device);
    // The caller holds m_deviceMutex. Whole seconds since it was heard.
    int64_t ageSeconds(const std::string& id, int64_t steadyNowMs) const;
    void sweepType(ConnectionType type, const std::set<std::string>& present);
    void reportProgress(ConnectionType type);
    void reportSweepProgress(ConnectionType type);
    void listUsbDevices();
    QList<QUsbDeviceInfo> usbList() const;
    // The Bluetooth findings when the scan is not waited for: the source's,
    // or what the scanner's cache holds.
    void takeBluetoothFindings();
    void mergeBleDevice(const QString& address, const QString& name, int rssi, bool progress);
    std::vector<DiscoveredDevice> selectSorted(const Filter& keep) const;
    static bool defaultFilter(const DiscoveredDevice& device);
    static bool defaultOrder(const DiscoveredDevice& a, const DiscoveredDevice& b);

    std::unique_ptr<MachineDetector> m_ownDetector;
    QPointer<MachineDetector> m_detector;
    std::vector<QMetaObject::Connection> m_detectorConnections;
    std::unique_ptr<USBDeviceFinder> m_usbFinder;
    std::unique_ptr<SerialPortScanner> m_serialScanner;
    BluetoothDeviceScanner* m_bleDiscoverer = nullptr;
    // finishDiscovery ended the Bluetooth part without waiting on the scan.
    bool m_bleWindowEnded = false;
    bool m_bleSignalsConnected = false;
    UsbLister m_usbLister;
    BluetoothSource m_bluetoothSource;
    WallClock m_wallClock;
    std::shared_ptr<::Clock> m_clock;

    mutable std::mutex m_deviceMutex;
    std::map<std::string, DiscoveredDevice> m_devices;
    // On the steady clock, when each device was last heard: its lastSeen
    // age at arrival taken back from the time it arrived.
    std::map<std::string, int64_t> m_heardAtMs;
    Filter m_filter;
    Sorter m_sorter;
    uint32_t m_totalAdded = 0;
    uint32_t m_totalRemoved = 0;
    uint32_t m_scanAdded = 0;
    uint32_t m_scanRemoved = 0;

    int m_discoveryModes = 0;
    bool m_discovering = false;
    int m_heardAtStart = 0;
    QTimer* m_cleanupTimer = nullptr;
    QTimer* m_batchTimer = nullptr;
    int m_defaultDiscoveryDuration = 5000;
    int m_cleanupInterval = 30000;
    int m_deviceTimeout = 60000;
    bool m_autoCleanup = true;

    mutable std::mutex m_batchMutex;
    std::vector<DiscoveredDevice> m_pendingDiscovered;
    std::vector<DiscoveredDevice> m_pendingUpdated;
    std::vector<std::string> m_pendingLost;
};

#pragma once

#include "machine/discovery/MachineDetector.h"
#include "machine/transport/DiscoveredDevice.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class BluetoothDeviceScanner;
class QTimer;

// The registry of machines found on every link, keyed by device identifier.
// A discovery run fills it for a set of links:
// - network: for a listening window, the announcements the host's machine
//   detector hears; one counts only when the address it gives is the one
//   it came from, so no host speaks for another. The later announcement of
//   a machine wins; each run starts the network entries afresh.
// - Bluetooth: the entries of an injectable source, or else of the BLE
//   scanner (made at the first Bluetooth run, on the BLE thread), taken
//   when the window ends. The scanner stops by its own timer: nothing here
//   waits on the BLE thread, which a connect may hold for seconds.
// - USB and serial: the entries of injectable sources, taken at once; the
//   entries of that kind that the source no longer gives are dropped.
// The service lives
// on the interface thread; the registry itself is locked, so copies may be
// taken from any thread.
class DeviceDiscoveryService : public QObject
{
    Q_OBJECT

public:
    enum Mode { Network = 1, Usb = 2, Serial = 4, Bluetooth = 8 };
    using BluetoothSource = std::function<std::vector<DiscoveredDevice>()>;
    using DeviceSource = std::function<std::vector<DiscoveredDevice>()>;

    explicit DeviceDiscoveryService(QObject* parent = nullptr);
    ~DeviceDiscoveryService() override;

    // The host's announcement socket (not owned); without one a network
    // run hears nothing.
    void setMachineDetector(MachineDetector* detector);
    MachineDetector* machineDetector() const { return m_detector; }
    void setBluetoothSource(BluetoothSource source) { m_bluetoothSource = std::move(source); }
    void setUsbSource(DeviceSource source) { m_usbSource = std::move(source); }
    void setSerialSource(DeviceSource source) { m_serialSource = std::move(source); }

    // Starts a run for the mode bits; `value` is the listening window in
    // milliseconds for the network and Bluetooth. A running one is ended
    // first. No bit: a warning and nothing else.
    void startDiscovery(int modes, int value);
    // Ends the running window now, its findings kept, as if it had run out.
    void finishDiscovery();
    bool isDiscovering() const;
    // Announcements the running window has counted.
    int announcementsHeard() const { return m_heard; }

    // A copy of the registered device, taken under the registry's lock; a
    // device with an empty identifier when none has that identifier.
    DiscoveredDevice getDeviceById(const std::string& id) const;
    bool hasDevice(const std::string& id) const;
    int deviceCount() const;
    // Copies of the devices of one kind, in identifier order.
    std::vector<DiscoveredDevice> getDevicesByType(ConnectionType type) const;
    void clearAppointTypeDevice(ConnectionType type);

    // Makes the BLE scanner on the BLE thread unless it exists; waits until
    // it is set up there.
    void ensureBleDiscoverer();
    // Hands the scanner to its thread for deletion (it stops there).
    void destroyBleDiscoverer();
    bool hasBleDiscoverer() const { return m_bleDiscoverer != nullptr; }

signals:
    void discoveryStarted(int modes);
    void scanCompleted(int totalDevices, int newDevices, int removedDevices);

private:
    void hear(const QByteArray& data, const QString& sender);
    void endWindow();
    int removeType(ConnectionType type);
    void replaceType(ConnectionType type, const char* idPrefix,
                     const std::vector<DiscoveredDevice>& found);

    mutable std::mutex m_deviceMutex;
    std::map<std::string, DiscoveredDevice> m_devices;
    QPointer<MachineDetector> m_detector;
    QMetaObject::Connection m_listening;
    QTimer* m_window = nullptr;
    int m_modes = 0;
    int m_heard = 0;
    int m_new = 0;
    int m_removed = 0;
    BluetoothSource m_bluetoothSource;
    BluetoothDeviceScanner* m_bleDiscoverer = nullptr;
    DeviceSource m_usbSource;
    DeviceSource m_serialSource;
};

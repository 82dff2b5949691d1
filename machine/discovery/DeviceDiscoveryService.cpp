// Construction, the discoverers and the life of a discovery.
#include "machine/discovery/DeviceDiscoveryService.h"

#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/SerialPortScanner.h"
#include "machine/protocol/MachineMetaTypes.h"
#include "machine/transport/USBDeviceFinder.h"

#include <QTimer>
#include <QtDebug>

// The record types are registered first, since a signal carrying one can be queued between threads
// only when Qt knows its type. The discoverers must exist before connectDiscovererSignals takes
// their raw pointers, and the timers start last.
DeviceDiscoveryService::DeviceDiscoveryService(QObject* parent) : QObject(parent)
{
    registerProtocolMetaTypes();
    qRegisterMetaType<ConnectionType>("ConnectionType");
    qRegisterMetaType<DiscoveredDevice>("DiscoveredDevice");
    qRegisterMetaType<DiscoveredMachine>("DiscoveredMachine");
    qRegisterMetaType<SerialPortInfo>("SerialPortInfo");
    qRegisterMetaType<QUsbDeviceInfo>("QUsbDeviceInfo");

    m_cleanupTimer = new QTimer(this);
    m_batchTimer = new QTimer(this);
    m_filter = &DeviceDiscoveryService::defaultFilter;
    m_sorter = &DeviceDiscoveryService::defaultOrder;
    m_wallClock = [] { return nowSeconds(); };
    m_clock = ::Clock::steady();

    m_ownDetector = std::make_unique<MachineDetector>();
    m_ownDetector->moveToThread(thread());
    m_detector = m_ownDetector.get();
    m_usbFinder = std::make_unique<USBDeviceFinder>();
    m_usbFinder->moveToThread(thread());
    m_serialScanner = std::make_unique<SerialPortScanner>();
    m_serialScanner->moveToThread(thread());
    connectDiscovererSignals();

    // Both run from construction: pending changes never pile up unread.
    m_cleanupTimer->setInterval(m_cleanupInterval);
    connect(m_cleanupTimer, &QTimer::timeout, this, &DeviceDiscoveryService::onCleanupTimer);
    m_batchTimer->setInterval(kBatchIntervalMs);
    connect(m_batchTimer, &QTimer::timeout, this, &DeviceDiscoveryService::emitBatchUpdates);
    m_cleanupTimer->start();
    m_batchTimer->start();
}

// A running discovery is stopped first, while the discoverers exist and listeners still get the
// closing signals. Disconnecting this object cuts only its outgoing signals, so the detector's
// links are cut through their handles: a shared detector may outlive the service.
DeviceDiscoveryService::~DeviceDiscoveryService()
{
    if (m_discovering) {
        qDebug() << "Stopping discovery in destructor";
        stopDiscovery(DISCOVERY_ALL);
    }
    m_cleanupTimer->stop();
    m_batchTimer->stop();
    disconnect(this, nullptr, nullptr, nullptr);
    destroyBleDiscoverer();
    for (const QMetaObject::Connection& connection : m_detectorConnections)
        disconnect(connection);
    m_serialScanner.reset();
    m_usbFinder.reset();
    m_ownDetector.reset();
}

// Can run again for each new detector: the kept handles drop the old links without touching other
// connections. With no detector, the list of handles stays empty.
void DeviceDiscoveryService::connectDetector()
{
    for (const QMetaObject::Connection& connection : m_detectorConnections)
        disconnect(connection);
    m_detectorConnections.clear();
    if (!m_detector)
        return;
    m_detectorConnections.push_back(connect(m_detector, &MachineDetector::machineLost, this,
                                            &DeviceDiscoveryService::onNetworkDeviceLost));
    m_detectorConnections.push_back(connect(m_detector, &MachineDetector::sigFindWifiMachine, this,
                                            &DeviceDiscoveryService::onNetworkScanCompleted,
                                            Qt::UniqueConnection));
}

void DeviceDiscoveryService::connectDiscovererSignals()
{
    connectDetector();
    USBDeviceFinder* usb = m_usbFinder.get();
    connect(usb, &USBDeviceFinder::deviceFound, this, &DeviceDiscoveryService::onUSBDeviceFound);
    connect(usb, &USBDeviceFinder::deviceRemoved, this,
            &DeviceDiscoveryService::onUSBDeviceRemoved);
    connect(usb, &USBDeviceFinder::deviceListUpdated, this,
            &DeviceDiscoveryService::onUSBDeviceListUpdated);
    SerialPortScanner* serial = m_serialScanner.get();
    connect(serial, &SerialPortScanner::portDiscovered, this,
            &DeviceDiscoveryService::onSerialPortDiscovered);
    connect(serial, &SerialPortScanner::portUpdated, this,
            &DeviceDiscoveryService::onSerialPortUpdated);
    connect(serial, &SerialPortScanner::portRemoved, this,
            &DeviceDiscoveryService::onSerialPortRemoved);
    connect(serial, &SerialPortScanner::portStatusChanged, this,
            &DeviceDiscoveryService::onSerialPortStatusChanged);
    connect(serial, &SerialPortScanner::scanCompleted, this,
            &DeviceDiscoveryService::onSerialScanCompleted);
}

void DeviceDiscoveryService::setMachineDetector(MachineDetector* detector)
{
    // The old detector's window is stopped before the pointer changes. The new one is not started
    // here; the service opens a window on it only at the next start or refresh with the network
    // mode.
    if (m_discovering && (m_discoveryModes & DISCOVERY_NETWORK) && m_detector)
        m_detector->stopDiscovery();
    m_detector = detector ? detector : m_ownDetector.get();
    connectDetector();
}

void DeviceDiscoveryService::ensureBleDiscoverer()
{
    if (m_bleDiscoverer)
        return;
    BleWorker::instance()->ensureStarted();
    // Made without a parent, because Qt does not move an object with a parent to another thread.
    // Its signals are linked only after the setup has been handed to the BLE thread.
    m_bleDiscoverer = new BluetoothDeviceScanner;
    m_bleDiscoverer->moveToThread(BleWorker::instance()->thread());
    BluetoothDeviceScanner* scanner = m_bleDiscoverer;
    BleWorker::instance()->runForBleObject(scanner, [scanner] { scanner->setupOnBleThread(); });
    if (m_bleSignalsConnected)
        return;
    connect(m_bleDiscoverer, &BluetoothDeviceScanner::deviceDiscovered, this,
            &DeviceDiscoveryService::onBleDeviceDiscovered, Qt::QueuedConnection);
    connect(m_bleDiscoverer, &BluetoothDeviceScanner::deviceUpdated, this,
            &DeviceDiscoveryService::onBleDeviceUpdated, Qt::QueuedConnection);
    connect(m_bleDiscoverer, &BluetoothDeviceScanner::scanCompleted, this,
            &DeviceDiscoveryService::onBleScanCompleted, Qt::QueuedConnection);
    m_bleSignalsConnected = true;
}

void DeviceDiscoveryService::destroyBleDiscoverer()
{
    if (!m_bleDiscoverer)
        return;
    // Cut before the shutdown, so that nothing the scanner emits while stopping is queued to this
    // service.
    disconnect(m_bleDiscoverer, nullptr, this, nullptr);
    // Stopped, and every start still queued to the BLE thread passed,
    // before this service goes; then deleted on its thread (a worker
    // already shut down takes the scanner with its thread's last events).
    m_bleDiscoverer->shutdown();
    m_bleDiscoverer->deleteLater();
    m_bleDiscoverer = nullptr;
    m_bleSignalsConnected = false;
}

void DeviceDiscoveryService::startDiscovery(int modes, int durationMs)
{
    if (modes == DISCOVERY_NONE) {
        qWarning() << "DeviceDiscoveryService: No discovery modes specified";
        return;
    }
    // A new start replaces a running discovery, so listeners get discoveryStopped and
    // scanCompleted for the old one before discoveryStarted for this one.
    if (m_discovering)
        stopDiscovery(m_discoveryModes);
    // Set before a discoverer starts: the serial scan sends its signals inside the start call, and
    // checkScanCompletion ends nothing unless m_discovering is set.
    m_discoveryModes = modes;
    m_discovering = true;
    m_bleWindowEnded = false;
    m_heardAtStart = m_detector ? m_detector->announcementsCounted() : 0;
    {
        std::lock_guard lock(m_deviceMutex);
        m_scanAdded = m_scanRemoved = 0;
    }
    if ((modes & DISCOVERY_NETWORK) && m_detector)
        m_detector->startDiscovery(durationMs);
    if ((modes & DISCOVERY_SERIAL) && m_serialScanner)
        m_serialScanner->startScanning(durationMs); // one scan, its signals inside
    if (modes & DISCOVERY_USB)
        listUsbDevices();
    if ((modes & DISCOVERY_BLUETOOTH) && !m_bluetoothSource) {
        ensureBleDiscoverer();
        qDebug() << "Bluetooth discovery started";
        m_bleDiscoverer->startScanning(durationMs);
    }
    emit discoveryStarted(modes);
}

void DeviceDiscoveryService::stopDiscovery(int modes)
{
    if (!m_discovering)
        return;
    qDebug() << "Stopping device discovery, modes:" << modes;
    if ((modes & DISCOVERY_NETWORK) && m_detector)
        m_detector->stopDiscovery();
    if ((modes & DISCOVERY_USB) && m_usbFinder)
        m_usbFinder->stopMonitoring();
    if ((modes & DISCOVERY_SERIAL) && m_serialScanner)
        m_serialScanner->stopScanning();
    // Stopping waits on the BLE thread: only for a scan still running.
    if ((modes & DISCOVERY_BLUETOOTH) && m_bleDiscoverer && m_bleDiscoverer->isScanning())
        m_bleDiscoverer->stopScanning();
    // Running modes 15 with 9 to stop leave 6, and the discovery goes on; it ends here only when
    // no bit is left.
    m_discoveryModes &= ~modes;
    if (m_discoveryModes == 0)
        m_discovering = false;
    emit discoveryStopped(modes);
    // After a partial stop the parts left may already be done, and this check then ends the
    // discovery. After a full stop it returns at once.
    checkScanCompletion();
    int total = 0, added = 0, removed = 0;
    {
        // The counts are copied under the lock and sent after its release, because a slot that
        // reads the list takes the same non-recursive mutex.
        std::lock_guard lock(m_deviceMutex);
        total = int(m_devices.size());
        added = int(m_scanAdded);
        removed = int(m_scanRemoved);
    }
    emit scanCompleted(total, added, removed);
}

void DeviceDiscoveryService::finishDiscovery()
{
    if (!m_discovering)
        return;
    // Set before the detector's window ends, since that leads to checkScanCompletion, which would
    // otherwise keep waiting for a scanner still at work.
    if (m_discoveryModes & DISCOVERY_BLUETOOTH)
        m_bleWindowEnded = true;
    if ((m_discoveryModes & DISCOVERY_NETWORK) && m_detector && m_detector->isDiscovering())
        m_detector->onDiscoveryTimeout(); // its end runs the completion check
    else
        checkScanCompletion();
}

// While a discovery runs, only the network window and the USB list are renewed; serial and
// Bluetooth bits have no effect, and m_discoveryModes stays as it was.
void DeviceDiscoveryService::refreshDevices(int modes)
{
    if (!m_discovering) {
        startDiscovery(modes, m_defaultDiscoveryDuration);
        return;
    }
    if ((modes & DISCOVERY_NETWORK) && m_detector) {
        m_detector->stopDiscovery();
        m_detector->startDiscovery(m_defaultDiscoveryDuration);
    }
    // Queued, so the listing runs from the event loop after the caller has returned, and is
    // dropped if the service is destroyed first.
    if ((modes & DISCOVERY_USB) && m_usbFinder)
        QMetaObject::invokeMethod(
            this, [this] { listUsbDevices(); }, Qt::QueuedConnection);
}

bool DeviceDiscoveryService::isDiscovering() const
{
    return m_discovering;
}

int DeviceDiscoveryService::currentDiscoveryModes() const
{
    return m_discoveryModes;
}

// The detector's count is not reset by a start, so the value kept there is subtracted: 40 then and
// 47 now give 7.
int DeviceDiscoveryService::announcementsHeard() const
{
    return m_detector ? m_detector->announcementsCounted() - m_heardAtStart : 0;
}

bool DeviceDiscoveryService::bluetoothAdapterPresent() const
{
    return m_bluetoothSource || BluetoothDeviceScanner::isBluetoothHardwareEnabled();
}

// Ends the discovery once no part is left to wait for. USB has no test here. With modes 9, a
// finished detector and a scanner still scanning, it returns without a change; after
// finishDiscovery has set m_bleWindowEnded, the same state passes.
void DeviceDiscoveryService::checkScanCompletion()
{
    bool finished = true;
    if ((m_discoveryModes & DISCOVERY_NETWORK) && m_detector)
        finished = !m_detector->isDiscovering();
    if ((m_discoveryModes & DISCOVERY_SERIAL) && m_serialScanner && m_serialScanner->isScanning())
        finished = false;
    if ((m_discoveryModes & DISCOVERY_BLUETOOTH) && m_bleDiscoverer && !m_bleWindowEnded &&
        m_bleDiscoverer->isScanning())
        return;
    if (!finished || !m_discovering)
        return;
    // Taken before the totals are read, so that these finds can count. A scan that ended by itself
    // is passed over, as its finds come through its signals.
    if ((m_discoveryModes & DISCOVERY_BLUETOOTH) && (m_bleWindowEnded || !m_bleDiscoverer))
        takeBluetoothFindings();
    // Cleared before the signals go out, so a slot that starts the next discovery does not first
    // stop this one.
    m_discovering = false;
    m_discoveryModes = 0;
    emit discoveryStopped(DISCOVERY_ALL);
    int total = 0, added = 0, removed = 0;
    {
        std::lock_guard lock(m_deviceMutex);
        total = int(m_devices.size());
        added = int(m_scanAdded);
        removed = int(m_scanRemoved);
    }
    emit scanCompleted(total, added, removed);
}

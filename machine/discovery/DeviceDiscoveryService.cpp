#include "machine/discovery/DeviceDiscoveryService.h"

#include "machine/ble/BleWorker.h"
#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/discovery/BleDeviceRecord.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/MachineQueryReply.h"

#include <QDateTime>
#include <QTimer>
#include <QtDebug>

DeviceDiscoveryService::DeviceDiscoveryService(QObject* parent) : QObject(parent)
{
    m_window = new QTimer(this);
    m_window->setSingleShot(true);
    connect(m_window, &QTimer::timeout, this, &DeviceDiscoveryService::endWindow);
}

DeviceDiscoveryService::~DeviceDiscoveryService()
{
    destroyBleDiscoverer();
}

void DeviceDiscoveryService::ensureBleDiscoverer()
{
    if (m_bleDiscoverer)
        return;
    BleWorker::instance()->ensureStarted();
    m_bleDiscoverer = new BluetoothDeviceScanner;
    m_bleDiscoverer->moveToThread(BleWorker::instance()->thread());
    QMetaObject::invokeMethod(m_bleDiscoverer, "setupOnBleThread", Qt::BlockingQueuedConnection);
}

void DeviceDiscoveryService::destroyBleDiscoverer()
{
    if (!m_bleDiscoverer)
        return;
    // Its destructor stops the scan on the BLE thread; a worker already shut
    // down takes the scanner with its thread's last events.
    m_bleDiscoverer->deleteLater();
    m_bleDiscoverer = nullptr;
}

void DeviceDiscoveryService::setMachineDetector(MachineDetector* detector)
{
    m_detector = detector;
}

void DeviceDiscoveryService::startDiscovery(int modes, int value)
{
    if ((modes & (Network | Usb | Serial | Bluetooth)) == 0) {
        qWarning() << "DeviceDiscoveryService: No discovery modes specified";
        return;
    }
    if (isDiscovering()) {
        m_window->stop();
        QObject::disconnect(m_listening);
    }
    m_modes = modes;
    m_heard = 0;
    m_new = 0;
    m_removed = 0;
    emit discoveryStarted(modes);
    if (modes & Network) {
        m_removed += removeType(ConnectionType::WiFi);
        if (m_detector && m_detector->ensureBound())
            m_listening = connect(m_detector, &MachineDetector::datagramReceived, this,
                                  &DeviceDiscoveryService::hear);
    }
    if ((modes & Usb) && m_usbSource)
        replaceType(ConnectionType::USB, "USB-", m_usbSource());
    if ((modes & Serial) && m_serialSource)
        replaceType(ConnectionType::SerialPort, "SERIAL-", m_serialSource());
    if ((modes & Bluetooth) && !m_bluetoothSource) {
        ensureBleDiscoverer();
        qDebug() << "Bluetooth discovery started";
        m_bleDiscoverer->startScanning(value);
    }
    if (modes & (Network | Bluetooth))
        m_window->start(std::max(0, value));
    else
        endWindow();
}

void DeviceDiscoveryService::finishDiscovery()
{
    if (m_window->isActive()) {
        m_window->stop();
        endWindow();
    }
}

bool DeviceDiscoveryService::isDiscovering() const
{
    return m_window->isActive();
}

void DeviceDiscoveryService::hear(const QByteArray& data, const QString& sender)
{
    const MachineQueryReply reply = MachineQueryReply::parse(data);
    if (!reply.counts() || reply.fields.at(1) != sender || reply.name().isEmpty())
        return;
    ++m_heard;
    DiscoveredDevice device;
    device.name = reply.name().toStdString();
    device.id = "NETWORK-" + device.name;
    device.displayName = device.name;
    device.type = ConnectionType::WiFi;
    device.ipAddress = sender.toStdString();
    device.port = reply.fields.at(2).toInt();
    device.address = device.ipAddress + ":" + std::to_string(device.port);
    device.protocol = "TCP";
    device.isBusy = reply.fields.at(3) == QLatin1String("1");
    device.machineState = reply.state().toStdString();
    device.lastSeen = QDateTime::currentSecsSinceEpoch();
    std::lock_guard lock(m_deviceMutex);
    const bool fresh = m_devices.count(device.id) == 0;
    m_devices[device.id] = device; // the later announcement wins
    m_new += fresh;
}

void DeviceDiscoveryService::endWindow()
{
    QObject::disconnect(m_listening);
    if ((m_modes & Bluetooth) && (m_bluetoothSource || m_bleDiscoverer)) {
        std::vector<DiscoveredDevice> found;
        if (m_bluetoothSource)
            found = m_bluetoothSource();
        else
            for (const auto& info : BluetoothDeviceScanner::getDiscoveredDeviceInfos())
                found.push_back(convertToBleDevice(info.address, info.name, info.rssi));
        std::lock_guard lock(m_deviceMutex);
        for (DiscoveredDevice device : found) {
            device.type = ConnectionType::BlueTooth;
            if (device.id.empty())
                device.id = "BLE-" + device.address;
            m_new += m_devices.count(device.id) == 0;
            m_devices[device.id] = device;
        }
    }
    emit scanCompleted(deviceCount(), m_new, m_removed);
}

int DeviceDiscoveryService::removeType(ConnectionType type)
{
    std::lock_guard lock(m_deviceMutex);
    int removed = 0;
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (it->second.type == type) {
            it = m_devices.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void DeviceDiscoveryService::replaceType(ConnectionType type, const char* idPrefix,
                                         const std::vector<DiscoveredDevice>& found)
{
    std::map<std::string, DiscoveredDevice> fresh;
    for (DiscoveredDevice device : found) {
        device.type = type;
        if (device.id.empty())
            device.id = idPrefix + device.address;
        fresh[device.id] = device;
    }
    std::lock_guard lock(m_deviceMutex);
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (it->second.type == type && fresh.count(it->first) == 0) {
            it = m_devices.erase(it);
            ++m_removed;
        } else {
            ++it;
        }
    }
    for (auto& entry : fresh) {
        m_new += m_devices.count(entry.first) == 0;
        m_devices[entry.first] = entry.second;
    }
}

DiscoveredDevice DeviceDiscoveryService::getDeviceById(const std::string& id) const
{
    std::lock_guard lock(m_deviceMutex);
    const auto found = m_devices.find(id);
    return found == m_devices.end() ? DiscoveredDevice{} : found->second;
}

bool DeviceDiscoveryService::hasDevice(const std::string& id) const
{
    std::lock_guard lock(m_deviceMutex);
    return m_devices.count(id) != 0;
}

int DeviceDiscoveryService::deviceCount() const
{
    std::lock_guard lock(m_deviceMutex);
    return int(m_devices.size());
}

std::vector<DiscoveredDevice> DeviceDiscoveryService::getDevicesByType(ConnectionType type) const
{
    std::lock_guard lock(m_deviceMutex);
    std::vector<DiscoveredDevice> devices;
    for (const auto& entry : m_devices)
        if (entry.second.type == type)
            devices.push_back(entry.second);
    return devices;
}

void DeviceDiscoveryService::clearAppointTypeDevice(ConnectionType type)
{
    removeType(type);
}

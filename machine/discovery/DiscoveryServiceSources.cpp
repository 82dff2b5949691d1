// What each discoverer reports, merged into the list.
#include "machine/discovery/DeviceDiscoveryService.h"

#include "machine/ble/BluetoothDeviceScanner.h"
#include "machine/discovery/MachineDetector.h"
#include "machine/discovery/SerialPortScanner.h"
#include "machine/transport/USBDeviceFinder.h"

#include <QtDebug>

void DeviceDiscoveryService::reportProgress(ConnectionType type)
{
    int added = 0, removed = 0;
    {
        std::lock_guard lock(m_deviceMutex);
        added = int(m_totalAdded);
        removed = int(m_totalRemoved);
    }
    emit discoveryProgress(added, added + removed, type);
}

void DeviceDiscoveryService::reportSweepProgress(ConnectionType type)
{
    const int count = deviceCount();
    emit discoveryProgress(count, count + 1, type);
}

void DeviceDiscoveryService::onNetworkScanCompleted(int /*machineCount*/)
{
    if (m_detector) {
        std::set<std::string> present;
        for (const DiscoveredMachine& machine :
             m_detector->getOnlineMachines(kNetworkSweepAgeSeconds)) {
            const DiscoveredDevice device = convertToDevice(machine);
            present.insert(device.id);
            if (addOrUpdateDevice(device))
                reportProgress(ConnectionType::WiFi);
        }
        sweepType(ConnectionType::WiFi, present);
    }
    reportSweepProgress(ConnectionType::WiFi);
    checkScanCompletion();
}

void DeviceDiscoveryService::onNetworkDeviceDiscovered(DiscoveredMachine machine)
{
    if (addOrUpdateDevice(convertToDevice(machine)))
        reportProgress(ConnectionType::WiFi);
}

void DeviceDiscoveryService::onNetworkDeviceUpdated(DiscoveredMachine machine)
{
    if (addOrUpdateDevice(convertToDevice(machine)))
        qDebug() << "Network device updated:" << QString::fromStdString(machine.name);
}

void DeviceDiscoveryService::onNetworkDeviceLost(std::string machineId)
{
    std::lock_guard lock(m_deviceMutex);
    for (const auto& entry : m_devices) {
        if (entry.second.type == ConnectionType::WiFi && entry.second.serialNumber == machineId) {
            removeDeviceInternal(entry.first);
            return;
        }
    }
}

QList<QUsbDeviceInfo> DeviceDiscoveryService::usbList() const
{
    if (m_usbLister)
        return m_usbLister();
    return m_usbFinder ? m_usbFinder->listESP32UsbDevices() : QList<QUsbDeviceInfo>();
}

void DeviceDiscoveryService::listUsbDevices()
{
    if (!m_usbFinder && !m_usbLister)
        return;
    const QList<QUsbDeviceInfo> found = usbList();
    std::set<std::string> present;
    for (const QUsbDeviceInfo& info : found) {
        onUSBDeviceFound(info);
        present.insert(generateUsbDeviceId(info));
    }
    sweepType(ConnectionType::USB, present);
}

void DeviceDiscoveryService::onUSBDeviceFound(QUsbDeviceInfo info)
{
    if (!info.isValid()) {
        qWarning() << "Invalid USB device info received";
        return;
    }
    if (addOrUpdateDevice(convertToDevice(info)))
        reportProgress(ConnectionType::USB);
}

void DeviceDiscoveryService::onUSBDeviceRemoved(QString deviceId)
{
    std::lock_guard lock(m_deviceMutex);
    removeDeviceInternal(deviceId.toStdString());
}

void DeviceDiscoveryService::onUSBDeviceListUpdated()
{
    qDebug() << "USB device list updated";
}

void DeviceDiscoveryService::onSerialPortDiscovered(SerialPortInfo info)
{
    if (addOrUpdateDevice(convertToDevice(info)))
        reportProgress(ConnectionType::SerialPort);
}

void DeviceDiscoveryService::onSerialPortUpdated(SerialPortInfo info)
{
    if (addOrUpdateDevice(convertToDevice(info)))
        qDebug() << "Serial port updated:" << QString::fromStdString(info.portName);
}

void DeviceDiscoveryService::onSerialPortRemoved(std::string portName)
{
    std::lock_guard lock(m_deviceMutex);
    for (const auto& entry : m_devices) {
        if (entry.second.type == ConnectionType::SerialPort && entry.second.address == portName) {
            removeDeviceInternal(entry.first);
            return;
        }
    }
}

void DeviceDiscoveryService::onSerialPortStatusChanged(std::string portName, bool isBusy)
{
    std::string id;
    {
        std::lock_guard lock(m_deviceMutex);
        for (const auto& entry : m_devices)
            if (entry.second.type == ConnectionType::SerialPort && entry.second.address == portName)
                id = entry.first;
    }
    if (!id.empty())
        markDeviceBusy(id, isBusy);
}

void DeviceDiscoveryService::onSerialScanCompleted(int /*portCount*/)
{
    if (m_serialScanner) {
        std::set<std::string> present;
        for (const SerialPortInfo& port : m_serialScanner->getAvailablePorts())
            present.insert(generateSerialDeviceId(port));
        sweepType(ConnectionType::SerialPort, present);
    }
    reportSweepProgress(ConnectionType::SerialPort);
    checkScanCompletion();
}

void DeviceDiscoveryService::mergeBleDevice(const QString& address, const QString& name, int rssi,
                                            bool progress)
{
    const DiscoveredDevice device =
        convertToBleDevice(address.toStdString(), name.toStdString(), rssi);
    if (addOrUpdateDevice(device) && progress)
        reportProgress(ConnectionType::BlueTooth);
}

void DeviceDiscoveryService::onBleDeviceDiscovered(QString address, QString name, int rssi)
{
    mergeBleDevice(address, name, rssi, true);
}

void DeviceDiscoveryService::onBleDeviceUpdated(QString address, QString name, int rssi)
{
    mergeBleDevice(address, name, rssi, false);
}

void DeviceDiscoveryService::onBleScanCompleted(int deviceCount)
{
    qDebug() << "Bluetooth scan completed, found" << deviceCount << "devices";
    if (!m_discovering || !(m_discoveryModes & DISCOVERY_BLUETOOTH) || m_bleWindowEnded)
        return; // a scan that outlived its discovery, or one already taken
    takeBluetoothFindings();
    m_bleWindowEnded = true; // this scan is over, whatever the scanner says yet
    reportProgress(ConnectionType::BlueTooth);
    checkScanCompletion();
}

void DeviceDiscoveryService::takeBluetoothFindings()
{
    std::vector<DiscoveredDevice> found;
    if (m_bluetoothSource) {
        found = m_bluetoothSource();
    } else if (m_bleDiscoverer) {
        for (const auto& info : BluetoothDeviceScanner::getDiscoveredDeviceInfos())
            found.push_back(convertToBleDevice(info.address, info.name, info.rssi));
    } else {
        return;
    }
    std::set<std::string> present;
    for (const DiscoveredDevice& device : found) {
        mergeBleDevice(QString::fromStdString(device.address), QString::fromStdString(device.name),
                       device.rssi, false);
        present.insert(device.address);
    }
    sweepType(ConnectionType::BlueTooth, present);
}

// The device list's ways of adding a machine: the add-device dialog's
// wireless scan, connecting to a picked machine and storing it, and
// connecting to a typed address and storing the machine by the name it
// reports.

#include "ui/device/connection/DevicesConnectDlg.h"

#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/connection/AddDeviceDlg.h"
#include "ui/device/connection/DeviceListRows.h"
#include "ui/device/connection/KnownMachineStore.h"
#include "widgets/MyMessageBox.h"

#include <QEventLoop>
#include <QtDebug>

namespace {

// Bluetooth machines advertise their name behind a maker's prefix.
QString withoutBluetoothPrefix(const QString& name)
{
    for (const QLatin1String prefix : {QLatin1String("Orvik_"), QLatin1String("TV_")})
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    return name;
}

} // namespace

void DevicesConnectDlg::makeAddDeviceDialog()
{
    m_addDlg = new AddDeviceDlg(parentWidget());
    connect(m_addDlg, &AddDeviceDlg::sigScanWirelessList, this,
            &DevicesConnectDlg::sltScanWirelessList);
    connect(m_addDlg, &AddDeviceDlg::sigAddDeviceToSQL, this,
            &DevicesConnectDlg::sltAddDeviceToSQL);
    connect(m_addDlg, &AddDeviceDlg::sigIPConnectDev, this, &DevicesConnectDlg::sltIPConnectDev);
}

void DevicesConnectDlg::on_btnBrdrAddDevice_clicked()
{
    m_addDlg->show();
    close();
}

bool DevicesConnectDlg::isListable(const QString& name) const
{
    return !name.isEmpty() && !m_store->isDeviceInDatabase(name) && !m_listedNames.contains(name);
}

void DevicesConnectDlg::sltScanWirelessList()
{
    if (!m_discovery)
        return;
    m_bWirelessScan = true;
    stopBackgroundScan();
    // The background scan's window ends at once when asked; the wireless
    // scan needs the shared socket's listeners to itself.
    m_scanFuture.waitForFinished();
    m_discovery->clearAppointTypeDevice(ConnectionType::BlueTooth);
    m_addDlg->clearDeviceList();
    m_addDlg->startLoading();
    listCandidates();
    QObject::disconnect(m_wirelessScanConnection);
    m_wirelessScanConnection = connect(m_discovery.get(), &DeviceDiscoveryService::scanCompleted,
                                       this, [this] { finishWirelessScan(); });
    m_discovery->startDiscovery(DeviceDiscoveryService::Network | DeviceDiscoveryService::Bluetooth,
                                m_settings.wirelessScanMs);
}

void DevicesConnectDlg::listCandidates()
{
    m_listedNames.clear();
    for (const HeardMachine& machine : m_candidates.snapshot()) {
        if (!isListable(machine.name))
            continue;
        m_addDlg->creatConnectInfo(machine.address, machine.name, ConnectionType::WiFi,
                                   machine.busy, machine.state);
        m_listedNames.insert(machine.name);
    }
}

void DevicesConnectDlg::finishWirelessScan()
{
    QObject::disconnect(m_wirelessScanConnection);
    for (const DiscoveredDevice& device : m_discovery->getDevicesByType(ConnectionType::WiFi)) {
        const QString name = QString::fromStdString(device.name);
        if (!isListable(name))
            continue;
        m_addDlg->creatConnectInfo(QString::fromStdString(device.ipAddress), name,
                                   ConnectionType::WiFi, device.isBusy,
                                   QString::fromStdString(device.machineState));
        m_listedNames.insert(name);
    }
    for (const DiscoveredDevice& device :
         m_discovery->getDevicesByType(ConnectionType::BlueTooth)) {
        const QString name = withoutBluetoothPrefix(QString::fromStdString(device.name));
        if (m_store->isDeviceInDatabase(name))
            continue;
        m_addDlg->creatConnectInfo(QString::fromStdString(device.address), name,
                                   ConnectionType::BlueTooth, false, QString());
    }
    m_addDlg->stopLoading();
    m_addDlg->showScanEnd(m_discovery->bluetoothAdapterPresent());
    m_bWirelessScan = false;
}

bool DevicesConnectDlg::searchWifiDeviceByName(const QString& name, DiscoveredDevice& found)
{
    if (!m_discovery)
        return false;
    // A wireless scan still listening ends here with what it heard.
    m_discovery->finishDiscovery();
    QEventLoop loop;
    const auto done = connect(m_discovery.get(), &DeviceDiscoveryService::scanCompleted, &loop,
                              &QEventLoop::quit);
    connect(this, &DevicesConnectDlg::sigClosing, &loop, &QEventLoop::quit);
    m_discovery->startDiscovery(DeviceDiscoveryService::Network, m_settings.discoveryMs);
    if (m_discovery->isDiscovering())
        loop.exec();
    QObject::disconnect(done);
    for (const DiscoveredDevice& device : m_discovery->getDevicesByType(ConnectionType::WiFi)) {
        if (QString::fromStdString(device.name) == name) {
            found = device;
            return true;
        }
    }
    return false;
}

void DevicesConnectDlg::sltAddDeviceToSQL(const QString& strDevIP, const QString& strDevName,
                                          bool bBlueTooth)
{
    QString address = strDevIP;
    if (bBlueTooth) {
        DiscoveredDevice found;
        if (!searchWifiDeviceByName(strDevName, found)) {
            MyMessageBox::warning(
                this, tr("Warning"),
                tr("No device found!\nThe network configuration operation was just performed and "
                   "may take some time. Please try again later."));
            return;
        }
        address = QString::fromStdString(found.ipAddress);
    }
    if (emit sigDeviceConnected(address, ConnectionType::WiFi, strDevName))
        m_store->addDeviceToDatabase(strDevName, address);
}

bool DevicesConnectDlg::sltIPConnectDev(const QString& strDevIP)
{
    const bool started = emit sigDeviceConnected(strDevIP, ConnectionType::WiFi, QString());
    if (started)
        m_strPendingIP = strDevIP;
    return started;
}

void DevicesConnectDlg::finishPendingIPConnect(bool success)
{
    if (m_strPendingIP.isEmpty())
        return;
    const QString address = m_strPendingIP;
    m_strPendingIP.clear();
    if (!success)
        return;
    const QString name =
        CNCStateManager::getInstance().getValue(QStringLiteral("wifi.machine_name"), QString());
    if (name.isEmpty()) {
        qDebug() << "IP connect finished but wifi.machine_name is empty, skip database update";
        return;
    }
    if (m_store->isDeviceInDatabase(name)) {
        m_store->updateDeviceIPInDatabase(name, address);
        sltUpdateDeviceIP(name, address);
        return;
    }
    m_store->addDeviceToDatabase(name, address);
    if (!m_store->isDeviceInDatabase(name))
        return;
    DeviceInfo info;
    info.strDevAddress = address;
    info.strDeviceName = name;
    m_rows->CreatConnectInfo(info, QString(), -1);
}

// The USB and serial rows of the device list: the discovery service's
// entries at each refresh, then the USB presence service's snapshot, whose
// missing names up to three background attempts read.
#include "ui/device/connection/DevicesConnectDlg.h"

#include "machine/control/MachineController.h"
#include "machine/discovery/DeviceDiscoveryService.h"
#include "machine/discovery/UsbPresenceService.h"
#include "ui/device/connection/ClockTimer.h"
#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/DeviceListOrdering.h"
#include "ui/device/connection/DeviceListRows.h"
#include "ui/device/connection/UsbDisplayName.h"

#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QtConcurrent>

#include <algorithm>

namespace {

constexpr int kUsbAttempts = 3;

bool isNamedUsb(const QUsbDeviceInfo& info)
{
    return isNamedUsbProduct(info.product());
}

bool isUsbRow(const QListWidgetItem* item)
{
    return item->data(DeviceListRows::TypeRole).toInt() == static_cast<int>(ConnectionType::USB);
}

} // namespace

void DevicesConnectDlg::setUiClock(std::shared_ptr<UiClock> clock)
{
    m_clock = std::move(clock);
    m_usbDetailTimer = std::make_unique<ClockTimer>(m_clock, true, [this] { refreshUsbDetails(); });
}

bool DevicesConnectDlg::isUsbDetailTimerActive() const
{
    return m_usbDetailTimer->isActive();
}

int DevicesConnectDlg::usbDetailTimerIntervalMs() const
{
    return m_usbDetailTimer->intervalMs();
}

UsbPresenceService* DevicesConnectDlg::presenceService() const
{
    return m_controller ? m_controller->usbPresenceService() : nullptr;
}

void DevicesConnectDlg::watchPresenceService()
{
    for (const auto& connection : m_presenceConnections)
        QObject::disconnect(connection);
    m_presenceConnections.clear();
    UsbPresenceService* service = presenceService();
    if (!service)
        return;
    m_presenceConnections << connect(service, &UsbPresenceService::topologyChanged, this, [this] {
        if (!isVisible())
            return;
        syncUsbDevices();
        scheduleUsbDetailsRefresh();
    });
    m_presenceConnections << connect(service, &UsbPresenceService::detailsChanged, this, [this] {
        if (isVisible())
            syncUsbDevices();
    });
    m_presenceConnections << connect(service, &UsbPresenceService::monitoringError, this,
                                     [](const QString& message) { qWarning() << message; });
}

void DevicesConnectDlg::appendDiscoveredUsbAndSerial()
{
    m_discovery->startDiscovery(DeviceDiscoveryService::Usb | DeviceDiscoveryService::Serial, 20);
    std::vector<DiscoveredDevice> usb = m_discovery->getDevicesByType(ConnectionType::USB);
    std::sort(usb.begin(), usb.end(), lessByDeviceAddress);
    QSet<QString> used;
    for (const DiscoveredDevice& device : usb) {
        DeviceInfo entry;
        entry.strDevAddress = QString::fromStdString(device.address);
        entry.strDeviceName = QString::fromStdString(device.name);
        if (!isNamedUsbProduct(entry.strDeviceName)) {
            const QString connected = connectedUsbProductName(device, m_controller);
            if (!connected.isEmpty())
                entry.strDeviceName = connected;
        }
        if (const auto* details = static_cast<const QUsbDeviceInfo*>(device.details.get()))
            entry.strDeviceName = usbDisplayName(entry.strDeviceName, *details, used);
        entry.emConnType = ConnectionType::USB;
        entry.bBusy = false;
        m_rows->entries().append(entry);
    }
    for (const DiscoveredDevice& device :
         m_discovery->getDevicesByType(ConnectionType::SerialPort)) {
        DeviceInfo entry;
        entry.strDevAddress = QString::fromStdString(device.address);
        entry.strDeviceName = QString::fromStdString(device.name);
        entry.emConnType = ConnectionType::SerialPort;
        entry.bBusy = false;
        m_rows->entries().append(entry);
    }
}

void DevicesConnectDlg::mergeDiscoveredUsbDetails()
{
    QList<QUsbDeviceInfo> details;
    for (const DiscoveredDevice& device : m_discovery->getDevicesByType(ConnectionType::USB)) {
        const auto* own = static_cast<const QUsbDeviceInfo*>(device.details.get());
        if (!own)
            continue;
        QUsbDeviceInfo copy = *own;
        if (!isNamedUsb(copy)) {
            const QString connected = connectedUsbProductName(device, m_controller);
            if (!connected.isEmpty())
                copy.setProduct(connected);
        }
        details << copy;
    }
    presenceService()->mergeDetails(details);
}

void DevicesConnectDlg::syncUsbDevices()
{
    UsbPresenceService* service = presenceService();
    if (!service || !service->hasSnapshot())
        return;
    QList<UsbPresenceDevice> snapshot = service->devices();
    std::sort(snapshot.begin(), snapshot.end(),
              [](const UsbPresenceDevice& a, const UsbPresenceDevice& b) {
                  return a.info.deviceId() < b.info.deviceId();
              });
    QVector<DeviceInfo>& entries = m_rows->entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const DeviceInfo& entry) {
                                     return entry.emConnType == ConnectionType::USB;
                                 }),
                  entries.end());
    QSet<QString> used;
    QSet<quint64> seen;
    for (const UsbPresenceDevice& device : snapshot) {
        seen.insert(device.generation);
        DeviceInfo entry;
        entry.strDevAddress = device.info.deviceId();
        // Drawn for every device, so the names of those left out are taken
        // too and a name does not move once its device is listed.
        entry.strDeviceName = usbDisplayName(device.info.product(), device.info, used);
        entry.emConnType = ConnectionType::USB;
        entry.bBusy = false;
        entry.strUsbPortKey = device.portKey;
        entry.nUsbPresenceId = device.generation;
        if (isNamedUsb(device.info) || m_unresolvedUsb.contains(device.generation))
            entries.append(entry);
    }
    m_unresolvedUsb.intersect(seen);
    updateUsbItems();
}

void DevicesConnectDlg::removeRowAt(int row)
{
    QListWidgetItem* item = m_listWidget->item(row);
    if (item && item == m_pEditingItem)
        endInlineEditing();
    if (QWidget* widget = m_listWidget->itemWidget(item)) {
        widget->hide();
        m_listWidget->removeItemWidget(item);
        widget->deleteLater();
    }
    delete m_listWidget->takeItem(row);
}

void DevicesConnectDlg::updateUsbItems()
{
    const int scroll = m_listWidget->verticalScrollBar()->value();
    const QString search = m_lineEdit->text();
    QVector<DeviceInfo> taken;
    for (const DeviceInfo& entry : m_rows->entries())
        if (entry.emConnType == ConnectionType::USB &&
            (search.isEmpty() || entry.strDeviceName.contains(search, Qt::CaseInsensitive)))
            taken.append(entry);
    std::sort(taken.begin(), taken.end(), lessByDeviceName);

    for (int row = m_listWidget->count() - 1; row >= 0; --row) {
        const QListWidgetItem* item = m_listWidget->item(row);
        if (!isUsbRow(item))
            continue;
        const QString key = item->data(DeviceListRows::PortKeyRole).toString();
        const bool wanted = std::any_of(taken.cbegin(), taken.cend(), [&key](const DeviceInfo& e) {
            return e.strUsbPortKey == key;
        });
        if (!wanted)
            removeRowAt(row);
    }

    for (int i = 0; i < taken.size(); ++i) {
        const DeviceInfo& entry = taken.at(i);
        int at = -1;
        for (int row = 0; row < m_listWidget->count(); ++row) {
            const QListWidgetItem* item = m_listWidget->item(row);
            if (isUsbRow(item) &&
                item->data(DeviceListRows::PortKeyRole).toString() == entry.strUsbPortKey) {
                at = row;
                break;
            }
        }
        if (at < 0) {
            m_rows->CreatConnectInfo(entry, QString(), i);
            at = i;
        }
        QListWidgetItem* item = m_listWidget->item(at);
        item->setData(DeviceListRows::AddressRole, entry.strDevAddress);
        item->setData(DeviceListRows::NameRole, entry.strDeviceName);
        item->setData(DeviceListRows::PresenceIdRole,
                      QVariant::fromValue<quint64>(entry.nUsbPresenceId));
        if (auto* row = qobject_cast<DeviceItemWgt*>(m_listWidget->itemWidget(item))) {
            row->setDisplayName(entry.strDeviceName);
            row->setToolTip(entry.strUsbPortKey);
        }
        if (at != i) {
            const bool selected = item->isSelected();
            const bool current = m_listWidget->currentItem() == item;
            removeRowAt(at);
            m_rows->CreatConnectInfo(entry, QString(), i);
            QListWidgetItem* moved = m_listWidget->item(i);
            moved->setSelected(selected);
            if (current)
                m_listWidget->setCurrentItem(moved, selected ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::NoUpdate);
        }
    }
    m_listWidget->verticalScrollBar()->setValue(scroll);
}

void DevicesConnectDlg::scheduleUsbDetailsRefresh()
{
    m_usbAttempts = kUsbAttempts;
    m_usbDetailTimer->start(m_settings.usbDetailFirstMs);
}

void DevicesConnectDlg::refreshUsbDetails()
{
    if (!isVisible() || m_bClosing.load() || !m_controller || !presenceService())
        return;
    if (!m_pendingUsb.isEmpty() || m_usbAttempts <= 0)
        return;
    for (const UsbPresenceDevice& device : presenceService()->devices())
        if (!isNamedUsb(device.info))
            m_pendingUsb.append(device);
    if (m_pendingUsb.isEmpty())
        return;
    --m_usbAttempts;
    // The job shares nothing with the dialog, which does not wait for it.
    m_usbDetailWatcher.setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), usbDetailsLookupJob));
}

void DevicesConnectDlg::finishUsbDetailsRefresh()
{
    if (m_bClosing.load() || !m_controller || !presenceService())
        return;
    UsbPresenceService* service = presenceService();
    const QList<UsbPresenceDevice> snapshot = service->devices();
    const auto present = [&snapshot](const UsbPresenceDevice& device) {
        return std::any_of(
            snapshot.cbegin(), snapshot.cend(), [&device](const UsbPresenceDevice& d) {
                return d.portKey == device.portKey && d.generation == device.generation;
            });
    };
    const QList<QUsbDeviceInfo> results = m_usbDetailWatcher.future().resultCount() > 0
                                              ? m_usbDetailWatcher.result()
                                              : QList<QUsbDeviceInfo>();
    QList<QUsbDeviceInfo> kept;
    for (const QUsbDeviceInfo& result : results) {
        const QString key = UsbPresenceService::portKey(result);
        const auto pending = std::find_if(
            m_pendingUsb.cbegin(), m_pendingUsb.cend(), [&](const UsbPresenceDevice& device) {
                return device.portKey == key &&
                       device.info.interfaceNumber() == result.interfaceNumber();
            });
        if (pending != m_pendingUsb.cend() && isNamedUsb(result) && present(*pending))
            kept << result;
    }
    if (!kept.isEmpty())
        service->mergeDetails(kept);
    if (m_usbAttempts == 0) {
        for (const UsbPresenceDevice& device : service->devices()) {
            if (isNamedUsb(device.info))
                continue;
            const bool wasPending = std::any_of(
                m_pendingUsb.cbegin(), m_pendingUsb.cend(), [&device](const UsbPresenceDevice& p) {
                    return p.portKey == device.portKey && p.generation == device.generation;
                });
            if (wasPending)
                m_unresolvedUsb.insert(device.generation);
        }
        if (isVisible())
            syncUsbDevices();
    }
    m_pendingUsb.clear();
    if (m_usbAttempts > 0)
        m_usbDetailTimer->start(m_settings.usbDetailSecondMs);
}

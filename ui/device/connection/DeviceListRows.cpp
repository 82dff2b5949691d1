#include "ui/device/connection/DeviceListRows.h"

#include "ui/device/connection/DeviceItemWgt.h"
#include "ui/device/connection/DeviceListOrdering.h"

#include <QDebug>
#include <QListWidget>

#include <algorithm>

namespace {

const QSize kRowSize(200, 32);

} // namespace

DeviceListRows::DeviceListRows(QListWidget* list, QObject* parent) : QObject(parent), m_list(list)
{
}

void DeviceListRows::beginRefresh()
{
    m_lastEntries = m_entries;
    m_entries.clear();
}

void DeviceListRows::CreatConnectInfo(const DeviceInfo& info, const QString& stateText, int index)
{
    auto* row = new DeviceItemWgt(info.strDeviceName, info.emConnType, info.bFindInWifi, info.bBusy,
                                  stateText);
    row->setIsShowDeleteBtn(info.emConnType == ConnectionType::WiFi);

    auto* item = new QListWidgetItem();
    const int count = m_list->count();
    m_list->insertItem(index < 0 || index > count ? count : index, item);
    item->setSizeHint(kRowSize);
    connect(row, &DeviceItemWgt::sigDeleteDevice, this, [this, item] {
        // The row may have gone by the time a queued press arrives.
        if (findItemIndex(item) >= 0)
            emit deleteRequested(item);
    });

    // A rebuilt Wi-Fi row shows the machine as it was last seen.
    if (info.emConnType == ConnectionType::WiFi) {
        const auto last = std::find_if(m_lastEntries.cbegin(), m_lastEntries.cend(),
                                       [&info](const DeviceInfo& entry) {
                                           return entry.emConnType == ConnectionType::WiFi &&
                                                  entry.strDeviceName == info.strDeviceName;
                                       });
        if (last != m_lastEntries.cend()) {
            row->setConnState(last->bFindInWifi, last->bBusy);
            row->setDeviceState(last->strDeviceState);
        }
    }

    item->setData(AddressRole, info.strDevAddress);
    item->setData(NameRole, info.strDeviceName);
    item->setData(TypeRole, static_cast<int>(info.emConnType));
    item->setData(PortKeyRole, info.strUsbPortKey);
    item->setData(PresenceIdRole, QVariant::fromValue<quint64>(info.nUsbPresenceId));
    m_list->setItemWidget(item, row);
    if (info.emConnType == ConnectionType::USB)
        row->setToolTip(info.strUsbPortKey);
    if (QWidget* window = m_list->window())
        window->update();
}

void DeviceListRows::rebuild(const QString& searchText)
{
    clearDevList();
    std::stable_sort(m_entries.begin(), m_entries.end(), lessByTypeThenName);
    for (const DeviceInfo& entry : m_entries) {
        if (searchText.isEmpty() || entry.strDeviceName.contains(searchText, Qt::CaseInsensitive))
            CreatConnectInfo(entry, QString(), -1);
    }
}

void DeviceListRows::clearDevList()
{
    while (m_list->count() > 0) {
        QListWidgetItem* item = m_list->item(0);
        if (QWidget* row = m_list->itemWidget(item)) {
            m_list->removeItemWidget(item);
            row->hide();
            row->disconnect(this);
            row->deleteLater();
        }
        delete m_list->takeItem(0);
    }
    m_list->clear();
    emit cleared();
}

int DeviceListRows::findItemIndex(QListWidgetItem* item) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i) == item)
            return i;
    }
    return -1;
}

void DeviceListRows::updateDeviceInfo(const QString& name, const QString& ip, bool found, bool busy,
                                      const QString& state)
{
    if (QListWidgetItem* item = wifiItemNamed(name)) {
        auto* row = qobject_cast<DeviceItemWgt*>(m_list->itemWidget(item));
        row->setConnState(found, busy);
        row->setDeviceState(state);
        item->setData(AddressRole, ip);
    }
    if (DeviceInfo* entry = wifiEntryNamed(name)) {
        entry->bBusy = busy;
        entry->strDevAddress = ip;
        entry->strDeviceState = state;
        entry->bFindInWifi = found;
    }
}

void DeviceListRows::updateDeviceState(const QString& name, bool busy, const QString& state)
{
    if (QListWidgetItem* item = wifiItemNamed(name))
        qobject_cast<DeviceItemWgt*>(m_list->itemWidget(item))->setDeviceState(state);
    if (DeviceInfo* entry = wifiEntryNamed(name))
        entry->bBusy = busy;
}

void DeviceListRows::updateDeviceIP(const QString& name, const QString& ip)
{
    QListWidgetItem* item = wifiItemNamed(name);
    if (!item)
        return;
    item->setData(AddressRole, ip);
    qDebug().noquote() << "Updated UI item IP for device: " + name + " -> " + ip;
}

DeviceInfo DeviceListRows::infoOfItem(const QListWidgetItem* item)
{
    DeviceInfo info;
    info.strDevAddress = item->data(AddressRole).toString();
    info.strDeviceName = item->data(NameRole).toString();
    info.emConnType = static_cast<ConnectionType>(item->data(TypeRole).toInt());
    info.strUsbPortKey = item->data(PortKeyRole).toString();
    info.nUsbPresenceId = item->data(PresenceIdRole).value<quint64>();
    return info;
}

QListWidgetItem* DeviceListRows::wifiItemNamed(const QString& name) const
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (!qobject_cast<DeviceItemWgt*>(m_list->itemWidget(item)))
            continue;
        if (item->data(TypeRole).toInt() == static_cast<int>(ConnectionType::WiFi) &&
            item->data(NameRole).toString() == name)
            return item;
    }
    return nullptr;
}

DeviceInfo* DeviceListRows::wifiEntryNamed(const QString& name)
{
    for (DeviceInfo& entry : m_entries) {
        if (entry.emConnType == ConnectionType::WiFi && entry.strDeviceName == name)
            return &entry;
    }
    return nullptr;
}

#pragma once
// The rows of the device list: the current entries, the copy taken at the
// start of each refresh (a rebuilt Wi-Fi row shows the machine as it was
// last seen), the item data other parts find rows by, the search's
// rebuild, and the scan's updates of Wi-Fi rows in place. Interface thread
// only.

#include "ui/device/connection/DeviceInfo.h"

#include <QObject>
#include <QString>
#include <QVector>

class QListWidget;
class QListWidgetItem;

class DeviceListRows : public QObject
{
    Q_OBJECT

public:
    enum Role {
        AddressRole = Qt::UserRole,
        NameRole = Qt::UserRole + 1,
        TypeRole = Qt::UserRole + 2,
        PortKeyRole = Qt::UserRole + 3,
        PresenceIdRole = Qt::UserRole + 4,
    };

    explicit DeviceListRows(QListWidget* list, QObject* parent = nullptr);

    QVector<DeviceInfo>& entries() { return m_entries; }
    const QVector<DeviceInfo>& lastEntries() const { return m_lastEntries; }
    // The start of a refresh: the entries become the last ones and empty.
    void beginRefresh();

    // One row for `info` at `index`; a negative index or one past the end
    // appends.
    void CreatConnectInfo(const DeviceInfo& info, const QString& stateText, int index);
    // Orders the entries by kind then name (equal ones keep their order)
    // and shows those whose name holds `searchText`, case ignored.
    void rebuild(const QString& searchText);
    void clearDevList();
    int findItemIndex(QListWidgetItem* item) const;

    // A scan's finding for a known machine: its row and its entry.
    void updateDeviceInfo(const QString& name, const QString& ip, bool found, bool busy,
                          const QString& state);
    void updateDeviceState(const QString& name, bool busy, const QString& state);
    void updateDeviceIP(const QString& name, const QString& ip);

    static DeviceInfo infoOfItem(const QListWidgetItem* item);

signals:
    // The delete button of the row of `item` was pressed.
    void deleteRequested(QListWidgetItem* item);
    // Every row is gone (the list was cleared).
    void cleared();

private:
    QListWidgetItem* wifiItemNamed(const QString& name) const;
    DeviceInfo* wifiEntryNamed(const QString& name);

    QListWidget* m_list;
    QVector<DeviceInfo> m_entries;
    QVector<DeviceInfo> m_lastEntries;
};

#include "ui/device/connection/KnownMachineStore.h"

#include "library/LibrarySqlOpen.h"
#include "ui/device/connection/DeviceListOrdering.h"
#include "ui/device/connection/ThreadLibraryConnection.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS t_MyDeviceList (strDeviceName TEXT PRIMARY KEY, strIP TEXT);";

// Runs one statement with its named values on a connection of this thread;
// false with the reason in `error` when the file would not open or the
// statement failed.
struct StatementResult
{
    bool opened = false;
    bool executed = false;
    QString error;
};

StatementResult runStatement(const QString& text, const QString& name, const QString* address)
{
    StatementResult result;
    ThreadLibraryConnection connection;
    if (!connection.isOpen()) {
        result.error = connection.lastErrorText();
        qDebug() << "Known machines: failed to open the database:" << result.error;
        return result;
    }
    result.opened = true;
    QSqlQuery query(connection.database());
    query.prepare(text);
    query.bindValue(QStringLiteral(":strDeviceName"), name);
    if (address)
        query.bindValue(QStringLiteral(":strIP"), *address);
    result.executed = query.exec();
    if (!result.executed)
        result.error = query.lastError().text();
    return result;
}

} // namespace

bool KnownMachineStore::initDatabase()
{
    QSqlDatabase database = LibrarySqlOpen::defaultConnection();
    if (!database.isOpen() && !database.open()) {
        qDebug() << "Error: Failed to connect database." << database.lastError().text();
        return false;
    }
    QSqlQuery query(database);
    if (!query.exec(QLatin1String(kCreateTable))) {
        qDebug() << "Known machines: creating or checking t_MyDeviceList failed:"
                 << query.lastError().text();
        return false;
    }
    return true;
}

bool KnownMachineStore::loadKnownDevices()
{
    if (!initDatabase()) {
        qDebug() << "Failed to initialize database, cannot refresh device list";
        return false;
    }
    QVector<DeviceInfo> read;
    bool ok = false;
    {
        QSqlDatabase database = LibrarySqlOpen::defaultConnection();
        QSqlQuery query(database);
        ok = query.exec(QStringLiteral("SELECT * FROM t_MyDeviceList"));
        if (!ok) {
            qDebug() << "Known machines: reading t_MyDeviceList failed:"
                     << query.lastError().text();
        }
        while (ok && query.next()) {
            DeviceInfo info;
            info.strDevAddress = query.value(QStringLiteral("strIP")).toString();
            info.strDeviceName = query.value(QStringLiteral("strDeviceName")).toString();
            info.emConnType = ConnectionType::WiFi;
            read.append(info);
        }
        query.finish();
        database.close();
    }
    if (!ok)
        return false;
    std::sort(read.begin(), read.end(), lessByDeviceName);
    m_knownDevices = read;
    m_databaseLoaded = true;
    return true;
}

void KnownMachineStore::addDeviceToDatabase(const QString& name, const QString& address)
{
    const StatementResult result =
        runStatement(QStringLiteral("INSERT OR REPLACE INTO t_MyDeviceList (strDeviceName, strIP) "
                                    "VALUES (:strDeviceName, :strIP)"),
                     name, &address);
    if (!result.opened)
        return;
    if (!result.executed) {
        qDebug() << "Known machines: inserting the device failed:" << result.error;
        return;
    }
    qDebug() << "Known machines: device inserted:" << name << address;
    if (DeviceInfo* known = firstNamed(name)) {
        known->strDevAddress = address;
        return;
    }
    DeviceInfo added;
    added.strDevAddress = address;
    added.strDeviceName = name;
    added.emConnType = ConnectionType::WiFi;
    added.bBusy = false;
    added.bFindInWifi = true;
    m_knownDevices.append(added);
}

void KnownMachineStore::updateDeviceIPInDatabase(const QString& name, const QString& address)
{
    const StatementResult result = runStatement(
        QStringLiteral(
            "UPDATE t_MyDeviceList SET strIP = :strIP WHERE strDeviceName = :strDeviceName"),
        name, &address);
    if (!result.opened)
        return;
    if (!result.executed) {
        qDebug() << "Known machines: updating the device address failed:" << result.error;
        return;
    }
    if (DeviceInfo* known = firstNamed(name)) {
        qDebug().noquote() << "Known machines: device address updated in the database:" << name
                           << known->strDevAddress + QStringLiteral(" -> ") + address;
        known->strDevAddress = address;
    }
}

void KnownMachineStore::deleteDeviceFromSQL(const QString& name)
{
    const StatementResult result = runStatement(
        QStringLiteral("DELETE FROM t_MyDeviceList WHERE strDeviceName = :strDeviceName"), name,
        nullptr);
    if (!result.opened)
        return;
    if (!result.executed) {
        qDebug() << "Known machines: deleting the device failed:" << result.error;
        return;
    }
    qDebug() << "Known machines: device deleted:" << name;
    const auto removed =
        std::remove_if(m_knownDevices.begin(), m_knownDevices.end(),
                       [&name](const DeviceInfo& info) { return info.strDeviceName == name; });
    if (removed == m_knownDevices.end())
        return;
    m_knownDevices.erase(removed, m_knownDevices.end());
    qDebug() << "Known machines: device removed from the cache:" << name;
}

bool KnownMachineStore::clearDeviceIP(const QString& name)
{
    const StatementResult result = runStatement(
        QStringLiteral("UPDATE t_MyDeviceList SET strIP = '' WHERE strDeviceName = :strDeviceName"),
        name, nullptr);
    if (!result.opened)
        return false;
    if (!result.executed) {
        qDebug() << "Known machines: clearing the device address failed:" << result.error;
        return false;
    }
    qDebug() << "Known machines: device address cleared:" << name;
    if (DeviceInfo* known = firstNamed(name))
        known->strDevAddress.clear();
    return true;
}

bool KnownMachineStore::isDeviceInDatabase(const QString& name) const
{
    return std::any_of(m_knownDevices.cbegin(), m_knownDevices.cend(),
                       [&name](const DeviceInfo& info) { return info.strDeviceName == name; });
}

void KnownMachineStore::notePresence(const QString& name, bool found, bool busy)
{
    if (DeviceInfo* known = firstNamed(name)) {
        known->bFindInWifi = found;
        known->bBusy = busy;
    }
}

DeviceInfo* KnownMachineStore::firstNamed(const QString& name)
{
    for (DeviceInfo& info : m_knownDevices) {
        if (info.strDeviceName == name)
            return &info;
    }
    return nullptr;
}

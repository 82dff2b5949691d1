#include "ui/device/connection/KnownMachineEdits.h"

#include "library/LibrarySqlOpen.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

#include <functional>

namespace known_machine_edits {

namespace {

bool runOnDefault(const std::function<bool(QSqlQuery&)>& statement)
{
    QSqlDatabase database = LibrarySqlOpen::defaultConnection();
    if (!database.isOpen() && !database.open()) {
        qDebug() << "Error: Failed to connect database." << database.lastError().text();
        return false;
    }
    qDebug() << "connect database.";
    bool done = false;
    {
        QSqlQuery query(database);
        done = statement(query);
    }
    database.close();
    return done;
}

} // namespace

bool renameMachine(const QString& oldName, const QString& newName, const QString& address)
{
    return runOnDefault([&](QSqlQuery& query) {
        query.prepare(
            QStringLiteral("UPDATE t_MyDeviceList SET strDeviceName = :newName, strIP = :strIP "
                           "WHERE strDeviceName = :oldName"));
        query.bindValue(QStringLiteral(":newName"), newName);
        query.bindValue(QStringLiteral(":strIP"), address);
        query.bindValue(QStringLiteral(":oldName"), oldName);
        if (!query.exec()) {
            qDebug() << "Error: Fail to update table t_MyDeviceList devicename. "
                     << query.lastError().text();
            return false;
        }
        qDebug() << "t_MyDeviceList update devicename! ";
        return true;
    });
}

bool deleteMachine(const QString& name)
{
    return runOnDefault([&](QSqlQuery& query) {
        query.prepare(
            QStringLiteral("DELETE FROM t_MyDeviceList WHERE strDeviceName=:strDeviceName"));
        query.bindValue(QStringLiteral(":strDeviceName"), name);
        if (!query.exec()) {
            qDebug() << "Error: Fail to delete from t_MyDeviceList. " << query.lastError().text();
            return false;
        }
        qDebug() << "t_MyDeviceList delete device! ";
        return true;
    });
}

} // namespace known_machine_edits

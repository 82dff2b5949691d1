#pragma once
// A machine the device list knows before the road starts: a row of the
// road's library file, as the user's first connection to it leaves one.

#include "library/LibraryPaths.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

namespace devicelist {

// The library file knows the machine `name` at `address`.
inline void knowMachine(const QString& name, const QString& address)
{
    {
        QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "known");
        side.setDatabaseName(LibraryPaths::databaseFile());
        ASSERT_TRUE(side.open());
        QSqlQuery query(side);
        ASSERT_TRUE(query.exec("CREATE TABLE IF NOT EXISTS t_MyDeviceList (strDeviceName TEXT "
                               "PRIMARY KEY, strIP TEXT)"));
        ASSERT_TRUE(query.prepare("INSERT INTO t_MyDeviceList VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(address);
        ASSERT_TRUE(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("known"));
}

} // namespace devicelist

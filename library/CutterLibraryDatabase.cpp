/*
 * Holds the connection object in one function-local static that open() binds, handle() lends out
 * and close() empties. Calls do not nest: the first close() ends the connection for every caller
 * still using it.
 */
#include "library/CutterLibraryDatabase.h"

#include "library/LibrarySqlOpen.h"

#include <QDebug>
#include <QSqlError>
#include <QStringList>

namespace CutterLibraryDatabase {

namespace {

QSqlDatabase& cutterDatabaseHandle()
{
    static QSqlDatabase database;
    return database;
}

} // namespace

bool open(bool announce)
{
    QSqlDatabase& database = cutterDatabaseHandle();
    database = LibrarySqlOpen::defaultConnection();
    if (database.isOpen() || database.open()) {
        if (announce)
            qDebug().noquote() << "connect database.";
        return true;
    }
    qDebug().noquote() << "Error: Failed to connect database." << database.lastError().text();
    return false;
}

QSqlDatabase& handle()
{
    return cutterDatabaseHandle();
}

bool hasTable(const QString& name)
{
    return cutterDatabaseHandle().tables().contains(name);
}

void close()
{
    QSqlDatabase& database = cutterDatabaseHandle();
    if (database.isValid())
        database.close();
    // Assigning an empty object gives up the reference to the connection, so the next open() has
    // to fetch it again.
    database = QSqlDatabase();
}

} // namespace CutterLibraryDatabase

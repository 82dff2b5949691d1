#include "DatabaseControl.h"

#include "DeletionQueue.h"
#include "LibraryRecordReads.h"
#include "LibrarySchema.h"
#include "LibrarySqlOpen.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const char* const kProvisioningConnection = "LibraryProvisioning";

// Opens the connection for an operation; false (and the connection message with
// the driver's error in the log) when it cannot be opened.
bool openLogged(QSqlDatabase& database)
{
    if (database.open())
        return true;
    qDebug().noquote() << "Error: Failed to connect database." << database.lastError().text();
    return false;
}

// One frame for the four reads: open, read, close; false when the file
// cannot be opened (the list stays as it was) or a select fails (the
// connection then stays open).
template <typename Record, typename Read>
bool framedRead(QSqlDatabase& database, QList<Record>& list, bool logConnect, Read read)
{
    if (!openLogged(database))
        return false;
    if (logConnect)
        qDebug() << "connect database.";
    if (!read(database, list))
        return false;
    database.close();
    return true;
}

// The legacy creation of one table when missing; the message on success,
// the failure message with the driver's error otherwise.
bool createLegacy(QSqlDatabase& database, const char* table, const char* statement,
                  const char* created, const char* failed)
{
    if (database.tables(QSql::Tables).contains(QLatin1String(table)))
        return true;
    QSqlQuery query(database);
    if (query.exec(QLatin1String(statement))) {
        qDebug().noquote() << created;
        return true;
    }
    qDebug().noquote() << failed << query.lastError().text();
    return false;
}

} // namespace

DatabaseControl::DatabaseControl()
    : strConnectionName(QLatin1String(kProvisioningConnection)),
      lstUserTables(LibrarySchema::userTables())
{
    createConnect();
    __initDataBase();
}

DatabaseControl::DatabaseControl(const QString& connectionName, QObject*)
    : QObject(nullptr), strConnectionName(connectionName),
      lstUserTables(LibrarySchema::userTables())
{
    createConnect();
}

bool DatabaseControl::createConnect()
{
    if (QSqlDatabase::contains(strConnectionName))
        sqlDatabase = QSqlDatabase::database(strConnectionName, true);
    else
        sqlDatabase = LibrarySqlOpen::connection(strConnectionName);
    return true;
}

void DatabaseControl::__initDataBase()
{
    if (!openLogged(sqlDatabase))
        return;
    qDebug() << "connect database.";
    LibrarySchema::createMissingTables(sqlDatabase);
    sqlDatabase.close();
}

bool DatabaseControl::createMaterialTable()
{
    if (sqlDatabase.open())
        qDebug() << "connect database.";
    else
        qDebug().noquote() << "Error: Failed to connect database."
                           << sqlDatabase.lastError().text();

    if (!createLegacy(sqlDatabase, "materials",
                      "CREATE TABLE materials (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
                      "image BLOB)",
                      "materials Table material created!",
                      "Error: Fail to create materials table. "))
        return false;
    if (!createLegacy(sqlDatabase, "tool_group",
                      "CREATE TABLE tool_group (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
                      "parentId TEXT)",
                      "tool_group Table created!", "Error: Fail to create tool_group table. "))
        return false;
    if (sqlDatabase.tables(QSql::Tables).contains(QStringLiteral("tool_cutter"))) {
        // An older tool_cutter gains the columns added since; the outcome is
        // not looked at.
        struct Added
        {
            const char* column;
            const char* statement;
        };
        const Added added[] = {
            {"threadSpecification", "ALTER TABLE tool_cutter ADD COLUMN threadSpecification TEXT"},
            {"pitch", "ALTER TABLE tool_cutter ADD COLUMN pitch REAL"},
            {"drillDiameter", "ALTER TABLE tool_cutter ADD COLUMN drillDiameter REAL"},
        };
        for (const Added& column : added) {
            if (__checkIsColumnExists(sqlDatabase, QStringLiteral("tool_cutter"),
                                      QLatin1String(column.column)))
                continue;
            QSqlQuery query(sqlDatabase);
            query.exec(QLatin1String(column.statement));
        }
    } else {
        createLegacy(
            sqlDatabase, "tool_cutter",
            "CREATE TABLE tool_cutter (cutterId TEXT PRIMARY KEY NOT NULL, cutterName TEXT "
            "NOT NULL, cutterNumber INTEGER NOT NULL, cutterTypeId TEXT NOT NULL, "
            "cutterDiameter REAL NOT NULL, cutterAngle REAL, cutterTipDiameter REAL, "
            "cutterHalfAngle REAL, cutterImage BLOB, cutterCornerRadius REAL, "
            "threadSpecification TEXT NOT NULL, pitch REAL, drillDiameter REAL, groupId "
            "TEXT)",
            "tool_cutter Table created!", "Error: Fail to create tool_cutter table. ");
    }
    createLegacy(sqlDatabase, "tool_properties",
                 "CREATE TABLE tool_properties (propertiesId TEXT PRIMARY KEY NOT NULL, materialId "
                 "TEXT NOT NULL, material TEXT NOT NULL, spindleSpeed INT NOT NULL, feedRate INT "
                 "NOT NULL, plungeFeedRate INT NOT NULL, stepDown REAL NOT NULL, stepOver REAL NOT "
                 "NULL, coolant INTEGER NOT NULL, cutterID TEXT NOT NULL, note TEXT)",
                 "tool_properties Table created!", "Error: Fail to create tool_properties table. ");
    createLegacy(sqlDatabase, "version",
                 "CREATE TABLE version (id INTEGER PRIMARY KEY NOT NULL, version TEXT NOT NULL)",
                 "tool_properties version created!", "Error: Fail to create version table. ");
    sqlDatabase.close();
    return true;
}

bool DatabaseControl::__checkIsColumnExists(QSqlDatabase, const QString& table,
                                            const QString& column)
{
    return CheckIfColumnExists(sqlDatabase, table, column);
}

bool CheckIfColumnExists(QSqlDatabase database, const QString& table, const QString& column)
{
    const QSqlRecord record = database.record(table);
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool DatabaseControl::getMachinesDatas(QList<cam_MachineInfo>& list)
{
    return framedRead(sqlDatabase, list, true, LibraryRecordReads::readMachines);
}

bool DatabaseControl::getMaterialsDatas(QList<MaterialInfo>& list)
{
    return framedRead(sqlDatabase, list, false, LibraryRecordReads::readCategories);
}

bool DatabaseControl::getMaterialObjDatas(QList<MaterialObj>& list)
{
    return framedRead(sqlDatabase, list, true, LibraryRecordReads::readMaterials);
}

bool DatabaseControl::getMaterialSpecsDatas(QList<MaterialSpec>& list)
{
    return framedRead(sqlDatabase, list, true, LibraryRecordReads::readSpecifications);
}

bool DatabaseControl::setMaterialsDatas(const QList<MaterialInfo>&)
{
    return true;
}

void DatabaseControl::deleteCustomerTableDataOnDeletionQueue()
{
    DeletionQueue::apply(sqlDatabase, DeletionQueue::Family::Real);
}

void DatabaseControl::deleteTempTableDataOnDeletionQueue()
{
    DeletionQueue::apply(sqlDatabase, DeletionQueue::Family::Copies);
}

bool DatabaseControl::deleteRecordFromTable(const QString& table, const QString& keyColumn,
                                            const QVariant& keyValue)
{
    return DeletionQueue::deleteRow(sqlDatabase, table, keyColumn, keyValue);
}

bool DatabaseControl::deleteRecordFromTableList(const QString& table, const QString& keyColumn,
                                                const QVariant& keyValue)
{
    return DeletionQueue::deleteRowWithDependents(sqlDatabase, table, keyColumn, keyValue);
}

bool DatabaseControl::deleteRecordFromTableGroup(const QString& table, const QString& keyColumn,
                                                 const QVariant& keyValue)
{
    return DeletionQueue::deleteGroup(sqlDatabase, table, keyColumn, keyValue);
}

bool DatabaseControl::deleteRecordsBasedOnDeletionQueue(const QString& tempTable,
                                                        const QString& queueTable)
{
    return DeletionQueue::deleteDatedFromCopy(sqlDatabase, tempTable, queueTable);
}

/*
 * Holds one named connection to the library database and passes the work on it to helpers for
 * schema, reads, JSON exchange, merging and deletion. Some methods open the connection, work and
 * close it again, while others hand it to a helper as it is, so check which kind a method is
 * before combining calls. Official data goes through processData, which applies a whole document
 * in one transaction; its time and version are recorded separately by
 * processOfficalTimeAndVersion. User data goes through processCustomerTablesData and
 * processCustomerTablesDataFinshed, which share one table list.
 */
#include "library/DatabaseControl.h"

#include "library/DeletionQueue.h"
#include "library/LibraryRecordReads.h"
#include "library/LibrarySchema.h"
#include "library/LibrarySqlOpen.h"
#include "library/OfficialDataMerge.h"
#include "library/TableJsonExchange.h"
#include "library/UserDataMerge.h"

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
    // The name is compared with its case, and a table already there counts as success without a
    // look at its columns.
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
    // The order matters: createConnect sets the handle that __initDataBase opens.
    createConnect();
    __initDataBase();
}

// The QObject argument is not used as a parent, so Qt does not delete this object along with it;
// the creator has to.
DatabaseControl::DatabaseControl(const QString& connectionName, QObject*)
    : QObject(nullptr), strConnectionName(connectionName),
      lstUserTables(LibrarySchema::userTables())
{
    createConnect();
}

bool DatabaseControl::createConnect()
{
    // A name already registered is reused, and opened if it was closed; only a new name goes
    // through LibrarySqlOpen. Objects with the same name share one connection, so closing it in
    // one closes it for the others too. The result is true either way; a connection that cannot be
    // opened shows up in the method that opens it.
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

// A failure on materials or tool_group ends with false before the later tables are tried, while a
// failure on a later table is only logged and the result stays true.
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
        // Existing rows get NULL in an added column, so threadSpecification is added without the
        // NOT NULL that a freshly created table gives it.
        const Added added[] = {
            {"threadSpecification", "ALTER TABLE tool_cutter ADD COLUMN threadSpecification TEXT"},
            {"pitch", "ALTER TABLE tool_cutter ADD COLUMN pitch REAL"},
            {"drillDiameter", "ALTER TABLE tool_cutter ADD COLUMN drillDiameter REAL"},
        };
        for (const Added& column : added) {
            // Skipping present columns lets the method run again: a second run finds all three and
            // alters nothing, where ALTER TABLE would fail on a duplicate.
            if (__checkIsColumnExists(sqlDatabase, QStringLiteral("tool_cutter"),
                                      QLatin1String(column.column)))
                continue;
            QSqlQuery query(sqlDatabase);
            query.exec(QLatin1String(column.statement));
        }
    } else {
        // A new column belongs both in this statement and in the list above; otherwise new and
        // older databases end up with different tables.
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
    // An unknown table gives an empty record and so false. Case is ignored, as SQL does with
    // column names: "Pitch" in the table answers for "pitch".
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

// This delete and the two after it take the same arguments and differ only in the DeletionQueue
// function they call, so using one in place of another compiles without complaint.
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

// Empty text stands for a failed open, a failed read or a NULL, and the caller cannot tell them
// apart. The connection is closed at the end, so do not call this in the middle of a transaction
// on it.
QString DatabaseControl::readTimeStamp(const char* column)
{
    QString text;
    if (!openLogged(sqlDatabase))
        return text;
    qDebug() << "connect database.";
    bool ok = false;
    const QVariant value = TableJsonExchange::systemParameter(sqlDatabase, column, ok);
    if (ok && !value.isNull())
        text = value.toString();
    sqlDatabase.close();
    return text;
}

QString DatabaseControl::getstrTovrinLastUpdate()
{
    return readTimeStamp("tovrinLastUpdate");
}

QString DatabaseControl::getstrCustomerLastUpdate()
{
    return readTimeStamp("customerLastUpdate");
}

// Reads the same column as getstrCustomerLastUpdate but neither opens nor closes the connection
// here, and keeps a failure visible: a failed read gives the boolean false, a NULL stays a null
// value. Check for false before converting, as its toString() is "false".
QVariant DatabaseControl::getLastUpdateDate()
{
    bool ok = false;
    const QVariant value =
        TableJsonExchange::systemParameter(sqlDatabase, "customerLastUpdate", ok);
    return ok ? value : QVariant(false);
}

QVariant DatabaseControl::getSyncUpdateDate()
{
    bool ok = false;
    const QVariant value =
        TableJsonExchange::systemParameter(sqlDatabase, "customerSyncUpdate", ok);
    return ok ? value : QVariant(false);
}

QJsonObject DatabaseControl::exportTablesToJson(const QStringList& tables)
{
    if (!openLogged(sqlDatabase))
        return QJsonObject();
    const QJsonObject document = TableJsonExchange::exportTables(sqlDatabase, tables);
    sqlDatabase.close();
    return document;
}

// Does not close the connection here, unlike exportTablesToJson, which closes it after the export
// even if the caller had it open.
QJsonArray DatabaseControl::exportTableToJson(const QString& table)
{
    return TableJsonExchange::exportTable(sqlDatabase, table);
}

bool DatabaseControl::importTablesFromJson(const QJsonObject& document)
{
    return TableJsonExchange::importTablesFromJson(sqlDatabase, document);
}

bool DatabaseControl::createTempTable(const QString& table, const QJsonArray& rows)
{
    return TableJsonExchange::createTempTable(sqlDatabase, table, rows);
}

bool DatabaseControl::importTableData(const QString& table, const QJsonArray& rows)
{
    return TableJsonExchange::importTableData(sqlDatabase, table, rows);
}

QString DatabaseControl::determinePrimaryKey(const QString& table) const
{
    return TableJsonExchange::determinePrimaryKey(table);
}

// The argument picks the overload: an object gives its keys in sorted order, a table name gives
// the columns from the database, so the two lists need not match by position.
QStringList DatabaseControl::getJsonObjectFields(const QJsonObject& object) const
{
    return object.keys();
}

QStringList DatabaseControl::getJsonObjectFields(const QString& table)
{
    return TableJsonExchange::columnNames(sqlDatabase, table);
}

QString DatabaseControl::prepareInsertStatement(const QString& table)
{
    return TableJsonExchange::insertStatement(sqlDatabase, table);
}

QString DatabaseControl::prepareUpdateStatement(const QString& table, const QString& keyColumn)
{
    return TableJsonExchange::updateStatement(sqlDatabase, table, keyColumn);
}

void DatabaseControl::bindJsonValue(QSqlQuery& query, const QString& placeholder,
                                    const QJsonValue& value) const
{
    TableJsonExchange::bindJsonValue(query, placeholder, value);
}

bool DatabaseControl::processTable(const QString& table, const QJsonArray& rows)
{
    return OfficialDataMerge::processTable(sqlDatabase, table, rows);
}

void DatabaseControl::processData(const QJsonObject& jsonData)
{
    if (!openLogged(sqlDatabase))
        return;
    if (!sqlDatabase.transaction()) {
        qWarning().noquote() << "Failed to start transaction:" << sqlDatabase.lastError().text();
        sqlDatabase.close();
        return;
    }
    QString reason;
    // Keys come in sorted order, not in the order they were sent, and the loop stops at the first
    // failure. With tables A, B and C and a failure in B, the rollback below undoes A, and C is
    // not tried. A value that is no array counts as an empty one.
    for (auto it = jsonData.begin(); it != jsonData.end() && reason.isEmpty(); ++it)
        if (!processTable(it.key(), it.value().toArray()))
            reason = QStringLiteral("Failed to process table: ") + it.key();
    // A refused commit sets a reason as well, so both kinds of failure share the rollback and
    // close below.
    if (reason.isEmpty() && !sqlDatabase.commit())
        reason = QStringLiteral("Failed to commit transaction");
    if (!reason.isEmpty()) {
        sqlDatabase.rollback();
        qWarning().noquote() << "Error processing data:" << reason;
        sqlDatabase.close();
        return;
    }
    // Closing before the signal lets a directly connected slot open this connection itself. The
    // signal means the commit succeeded; an empty document also gets here, after committing
    // nothing.
    sqlDatabase.close();
    emit sigProcessOfficalTablesDataFinshed();
}

void DatabaseControl::processOfficalTimeAndVersion(const QString& lasttime, const QString& version)
{
    if (!openLogged(sqlDatabase))
        return;
    QSqlQuery query(sqlDatabase);
    // Without a WHERE this writes to each row of t_SystemParameters; if the table is empty it
    // writes nothing and exec() still succeeds.
    query.prepare(QStringLiteral("UPDATE t_SystemParameters SET tovrinLastUpdate = "
                                 ":tovrinLastUpdate,dbVersion = :dbVersion"));
    query.bindValue(QStringLiteral(":tovrinLastUpdate"), lasttime, QSql::In);
    query.bindValue(QStringLiteral(":dbVersion"), version, QSql::In);
    if (query.exec())
        qDebug() << "Table update t_SystemParameters! ";
    else
        qDebug().noquote() << "Error: Fail to update table t_SystemParameters. "
                           << query.lastError().text();
    // Releases the statement before the connection is closed under it.
    query.finish();
    sqlDatabase.close();
    emit sigUpdateOfficalTablesDataFinshed();
}

// In this and the three methods after it the copy comes first and the table second; both are plain
// strings, so swapped arguments still compile.
void DatabaseControl::mergeTempTableFromTable(const QString& copy, const QString& table)
{
    UserDataMerge::mergeIntoCopy(sqlDatabase, copy, table);
}

void DatabaseControl::updateCustomerTableWidthTempTable(const QString& copy, const QString& table)
{
    UserDataMerge::writeBack(sqlDatabase, copy, table);
}

void DatabaseControl::replaceCustomerTableWidthTempTable(const QString& copy, const QString& table)
{
    UserDataMerge::replaceWithCopy(sqlDatabase, copy, table);
}

bool DatabaseControl::syncToTempTableFromTable(const QString& copy, const QString& table)
{
    return UserDataMerge::refreshCopy(sqlDatabase, copy, table);
}

bool DatabaseControl::isTableDataEmpty(const QString& table)
{
    return UserDataMerge::isTableEmpty(sqlDatabase, table);
}

// Keeps the order and any duplicates of the input, with one check per name: A, B, A with B empty
// gives A, A.
QStringList DatabaseControl::getHasDataTables(const QStringList& tables)
{
    QStringList withData;
    for (const QString& table : tables)
        if (!isTableDataEmpty(table))
            withData << table;
    return withData;
}

void DatabaseControl::processCustomerTablesData(const QJsonObject& jsonData)
{
    // The signal is sent only when pull reports success; on false nothing is emitted, so a
    // listener cannot count on hearing about a failure here.
    if (UserDataMerge::pull(sqlDatabase, lstUserTables, jsonData))
        emit sigProcessCustomerTablesDataFinshed();
}

void DatabaseControl::processCustomerTablesDataFinshed(const QString& updateTime)
{
    // Uses the table list fixed at construction, the same one pull gets, so both steps cover the
    // same tables.
    UserDataMerge::finish(sqlDatabase, lstUserTables, updateTime);
}

/*
 * Turns queued deletions into DELETE statements on the user tables or on their "temp_" copies, and
 * writes new queue entries. apply() reads temp_t_DeletionQueue row by row, checks each against the
 * kinds table and picks a plain delete, one with dependents or a group delete. These all end in
 * deleteWhere, which resolves names before binding the value, and leave opening the connection and
 * any transaction to the caller. deleteDatedFromCopy is separate: it opens the connection,
 * compares dates in a single statement and commits or rolls back itself.
 */
#include "library/DeletionQueue.h"

#include "library/LibrarySchema.h"
#include "library/SqlIdentifiers.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace DeletionQueue {

namespace {

using SqlIdentifiers::Copies;

const QString kCopy = QStringLiteral("temp_");

// Pairs a real table name with its key column. applyRow and enqueue both accept a row only through
// this pairing, so a new kind needs an entry here and, unless it should be deleted like a group, a
// branch in applyRow.
struct RowKind
{
    const char* table;
    const char* keyColumn;
};

// The five kinds of queue rows the editors write.
const RowKind kKinds[] = {
    {"t_CustomerCutterProperties", "propertiesId"},
    {"t_CustomerMaterialSpecs", "materialSpecsID"},
    {"t_CustomCutterList", "cutterId"},
    {"t_CustomerMaterialList", "materialID"},
    {"t_CustomerCutterGroup", "cutterGroupid"},
};

// DELETE FROM table WHERE column = ?, with both names through the guard;
// false without running anything when either is refused.
bool deleteWhere(QSqlQuery& query, const QSqlDatabase& database, const QString& table,
                 const QString& column, const QVariant& value)
{
    // Table and column names cannot be bound as SQL parameters, so they go into the statement
    // text, and only in the form SqlIdentifiers returns. On a refusal the query is left
    // unprepared, so its lastError() has no text for the caller's log.
    const QString quotedTable = SqlIdentifiers::table(database, table, Copies::Allowed);
    const QString quotedColumn = SqlIdentifiers::column(database, table, column, Copies::Allowed);
    if (quotedTable.isEmpty() || quotedColumn.isEmpty())
        return false;
    if (!query.prepare(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedTable, quotedColumn)))
        return false;
    query.addBindValue(value);
    return query.exec();
}

// Applies one queue row to its target table.
void applyRow(QSqlDatabase& database, Family family, const QString& tableName,
              const QString& pkColumn, const QVariant& pkValue)
{
    // An unknown table yields an empty key and the row is skipped. The column may differ in letter
    // case, so "CUTTERID" passes for t_CustomCutterList, but the table name must match exactly.
    const QString key = keyColumnOf(tableName);
    if (key.isEmpty() || key.compare(pkColumn, Qt::CaseInsensitive) != 0)
        return;
    // Queue rows carry the real name for both families. For Copies, "t_CustomerMaterialList"
    // becomes "temp_t_CustomerMaterialList"; a queue row that already names a copy was rejected
    // above.
    const QString target = family == Family::Copies ? kCopy + tableName : tableName;
    if (SqlIdentifiers::column(database, target, pkColumn, Copies::Allowed).isEmpty())
        return;
    // The choice uses the queue's table name, not the target, so both families take the same
    // branch. The last branch can only be t_CustomerCutterGroup, the one kind left after the key
    // check. Results are not used, so a failed row does not stop the ones after it.
    if (tableName == QLatin1String("t_CustomerCutterProperties") ||
        tableName == QLatin1String("t_CustomerMaterialSpecs"))
        deleteRow(database, target, pkColumn, pkValue);
    else if (tableName == QLatin1String("t_CustomCutterList") ||
             tableName == QLatin1String("t_CustomerMaterialList"))
        deleteRowWithDependents(database, target, pkColumn, pkValue);
    else
        deleteGroup(database, target, pkColumn, pkValue);
}

} // namespace

QString keyColumnOf(const QString& table)
{
    // The comparison is exact, so a "temp_" name finds nothing.
    for (const RowKind& kind : kKinds)
        if (table == QLatin1String(kind.table))
            return QLatin1String(kind.keyColumn);
    return QString();
}

void apply(QSqlDatabase& database, Family family)
{
    // This select stays open while the deletes run on query objects of their own. Those deletes
    // touch only user tables or their copies, not the queue being read.
    QSqlQuery rows(database);
    const QString queue =
        SqlIdentifiers::table(database, QStringLiteral("temp_t_DeletionQueue"), Copies::Allowed);
    if (queue.isEmpty() ||
        !rows.exec(QStringLiteral("SELECT tableName, pkColumn, pkValue FROM %1").arg(queue))) {
        qDebug().noquote() << "Error: Fail to select  table. "
                           << (queue.isEmpty()
                                   ? QStringLiteral("no such table: temp_t_DeletionQueue")
                                   : rows.lastError().text());
        return;
    }
    while (rows.next())
        applyRow(database, family, rows.value(0).toString(), rows.value(1).toString(),
                 rows.value(2));
}

bool deleteRow(QSqlDatabase& database, const QString& table, const QString& keyColumn,
               const QVariant& keyValue)
{
    QSqlQuery query(database);
    return deleteWhere(query, database, table, keyColumn, keyValue);
}

bool deleteRowWithDependents(QSqlDatabase& database, const QString& table, const QString& keyColumn,
                             const QVariant& keyValue)
{
    QSqlQuery query(database);
    if (!deleteWhere(query, database, table, keyColumn, keyValue)) {
        qDebug().noquote() << "11111111" << query.lastError().text();
        return false;
    }
    // No matching row counts as success, and the dependents are then left alone. An unknown count,
    // which Qt reports as -1, ends here too.
    if (query.numRowsAffected() <= 0)
        return true;
    // The column is the one in the dependent table that holds the parent's key value.
    struct Cascade
    {
        const char* table;
        const char* dependents;
        const char* column;
    };
    // Real and copied tables have separate entries, so a cascade stays within the family of the
    // table it started from.
    static const Cascade cascades[] = {
        {"t_CustomCutterList", "t_CustomerCutterProperties", "cutterID"},
        {"t_CustomerMaterialList", "t_CustomerMaterialSpecs", "materialId"},
        {"temp_t_CustomCutterList", "temp_t_CustomerCutterProperties", "cutterID"},
        {"temp_t_CustomerMaterialList", "temp_t_CustomerMaterialSpecs", "materialId"},
    };
    for (const Cascade& cascade : cascades) {
        if (table != QLatin1String(cascade.table))
            continue;
        QSqlQuery dependents(database);
        // The parent row is already deleted at this point, so false here means only the
        // dependents' delete failed. Undoing the parent's deletion is up to the caller's
        // transaction.
        return deleteWhere(dependents, database, QLatin1String(cascade.dependents),
                           QLatin1String(cascade.column), keyValue);
    }
    return true;
}

bool deleteGroup(QSqlDatabase& database, const QString& table, const QString& keyColumn,
                 const QVariant& keyValue)
{
    QSqlQuery query(database);
    // This result alone is returned. Failures in the later steps for tools and cutting data are
    // only logged.
    const bool ran = deleteWhere(query, database, table, keyColumn, keyValue);
    if (!ran || query.numRowsAffected() <= 0)
        return ran;
    // The family is read from the table name, so a group deleted from a copy takes its tools and
    // cutting data from copies as well.
    const bool copies = table.contains(kCopy);
    const QString tools =
        copies ? QStringLiteral("temp_t_CustomCutterList") : QStringLiteral("t_CustomCutterList");
    const QString cuttingData = copies ? QStringLiteral("temp_t_CustomerCutterProperties")
                                       : QStringLiteral("t_CustomerCutterProperties");

    // The group's tools, found before any of them is deleted; sub-groups are
    // not followed.
    QSqlQuery found(database);
    const QString toolTable = SqlIdentifiers::table(database, tools, Copies::Allowed);
    const QString groupColumn =
        SqlIdentifiers::column(database, tools, QStringLiteral("groupId"), Copies::Allowed);
    const QString idColumn =
        SqlIdentifiers::column(database, tools, QStringLiteral("cutterId"), Copies::Allowed);
    QStringList toolIds;
    bool selected = false;
    if (!toolTable.isEmpty() && !groupColumn.isEmpty() && !idColumn.isEmpty() &&
        found.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(idColumn, toolTable, groupColumn))) {
        found.addBindValue(keyValue);
        selected = found.exec();
    }
    if (selected) {
        while (found.next())
            toolIds << found.value(0).toString();
    } else {
        qDebug().noquote() << "Error: Fail to SELECT data. " << found.lastError().text();
    }
    // Cutting data refers to a tool, not to a group, so it is removed tool by tool. For a group
    // with tools A and B, this runs once for A and once for B, then one statement below removes
    // both tools. qAsConst keeps the loop from detaching the shared list.
    for (const QString& toolId : qAsConst(toolIds)) {
        QSqlQuery remove(database);
        if (deleteWhere(remove, database, cuttingData, QStringLiteral("cutterID"), toolId))
            qDebug() << "DATA DELETE!";
        else
            qDebug().noquote()
                << QStringLiteral("Error: Fail to DELETE data from %1. ").arg(cuttingData)
                << remove.lastError().text();
    }
    QSqlQuery removeTools(database);
    if (deleteWhere(removeTools, database, tools, QStringLiteral("groupID"), keyValue))
        qDebug() << "DATA DELETE!";
    else
        qDebug().noquote() << QStringLiteral("Error: Fail to DELETE data from %1. ").arg(tools)
                           << removeTools.lastError().text();
    return ran;
}

bool deleteDatedFromCopy(QSqlDatabase& database, const QString& copyTable,
                         const QString& queueTable)
{
    // Only a "temp_" name whose base table the schema knows is accepted, so this function cannot
    // delete from a real user table.
    const bool copyName = copyTable.startsWith(kCopy) &&
                          LibrarySchema::findTable(SqlIdentifiers::baseTableName(copyTable));
    const bool queueName = queueTable == QLatin1String("t_DeletionQueue") ||
                           queueTable == QLatin1String("temp_t_DeletionQueue");
    if (!copyName || !queueName)
        return false;
    if (!database.open()) {
        qDebug().noquote() << "Error: Failed to connect database." << database.lastError().text();
        return false;
    }
    if (!database.transaction()) {
        qWarning() << "Failed to start transaction";
        return false;
    }
    // From here on each detected failure is thrown, so that the single handler below rolls back
    // and logs the reason.
    try {
        const QString copy = SqlIdentifiers::table(database, copyTable, Copies::Allowed);
        const QString queue = SqlIdentifiers::table(database, queueTable, Copies::Allowed);
        if (copy.isEmpty() || queue.isEmpty())
            throw std::runtime_error(QStringLiteral("no such table: %1")
                                         .arg(copy.isEmpty() ? copyTable : queueTable)
                                         .toStdString());
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(copy)))
            throw std::runtime_error(query.lastError().text().toStdString());
        QString key;
        // In the rows of table_info, value 1 is the column name and value 5 its position in the
        // primary key, counted from 1, with 0 for other columns. With a composite key, only its
        // first column is taken.
        while (query.next())
            if (key.isEmpty() && query.value(5).toInt() == 1)
                key = query.value(1).toString();
        if (key.isEmpty())
            throw std::runtime_error("无法确定源表的主键列");
        const QString keyColumn = SqlIdentifiers::column(database, copyTable, key, Copies::Allowed);
        const QString dateColumn = SqlIdentifiers::column(
            database, copyTable, QStringLiteral("lastUpdateDate"), Copies::Allowed);
        // The dates are compared as text; a row without a date stays.
        QSqlQuery remove(database);
        // The delete tests each row of the copy against the queue. The comparison is strict: a row
        // updated at 10:00:00Z goes for an entry of 10:05:00Z that day, but stays for one of
        // 10:00:00Z. Text order matches time order only while both dates use the same format.
        const bool ran =
            !keyColumn.isEmpty() && !dateColumn.isEmpty() &&
            remove.prepare(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2 q "
                                          "WHERE q.tableName = ? AND q.pkColumn = ? AND "
                                          "q.pkValue = %1.%3 AND q.deletionDate > %1.%4)")
                               .arg(copy, queue, keyColumn, dateColumn));
        if (ran) {
            // The values follow the order of the two question marks. The queue holds real table
            // names and plain column names, so the base name and the unquoted key are bound.
            remove.addBindValue(SqlIdentifiers::baseTableName(copyTable));
            remove.addBindValue(key);
        }
        // Refused names, a failed prepare and a failed run all end here.
        if (!ran || !remove.exec())
            throw std::runtime_error(
                QStringLiteral("执行删除失败: %1").arg(remove.lastError().text()).toStdString());
        qDebug().noquote() << "已删除" << remove.numRowsAffected() << "行记录";
        if (!database.commit())
            throw std::runtime_error(database.lastError().text().toStdString());
        return true;
    } catch (const std::runtime_error& failure) {
        database.rollback();
        qDebug().noquote() << "操作失败:" << QString::fromStdString(failure.what());
        return false;
    }
}

bool enqueue(QSqlDatabase& database, const QString& table, const QString& keyColumn,
             const QString& keyValue, const QDateTime& when)
{
    // Stricter than applyRow: letter case counts here, so "cutterID" is refused for
    // t_CustomCutterList, whose key is listed as "cutterId".
    if (keyColumnOf(table).isEmpty() || keyColumnOf(table) != keyColumn)
        return false;
    // New entries go into the real queue, while apply() reads the "temp_" copy, so an entry takes
    // effect there only once it has reached that copy.
    const QString queue = SqlIdentifiers::table(database, QStringLiteral("t_DeletionQueue"));
    if (queue.isEmpty())
        return false;
    QSqlQuery query(database);
    if (!query.prepare(QStringLiteral("INSERT INTO %1 (deletionQueueID, tableName, pkColumn, "
                                      "pkValue, deletionDate) VALUES (:deletionQueueID, "
                                      ":tableName, :pkColumn, :pkValue, :deletionDate)")
                           .arg(queue)))
        return false;
    query.bindValue(QStringLiteral(":deletionQueueID"),
                    QUuid::createUuid().toString(QUuid::WithBraces).toLower());
    query.bindValue(QStringLiteral(":tableName"), table);
    query.bindValue(QStringLiteral(":pkColumn"), keyColumn);
    query.bindValue(QStringLiteral(":pkValue"), keyValue);
    // Converting to UTC first gives the text its "Z" and makes entries from different time zones
    // comparable: 14:30:15 at UTC+2 is stored as 12:30:15Z. Fractions of a second are dropped.
    query.bindValue(QStringLiteral(":deletionDate"), when.toUTC().toString(Qt::ISODate));
    return query.exec();
}

} // namespace DeletionQueue

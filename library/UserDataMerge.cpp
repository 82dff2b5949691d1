/*
 * Reconciles library tables with their prefixed copies through SQL on a connection the caller
 * supplies. pull finds the tables that hold rows, lets pullCases build and merge the copies, and
 * commits; a later finish looks for those copies and writes them back. The helpers report failure
 * by throwing, and pull, finish and refreshCopy turn that into a rollback and false.
 * mergeIntoCopy, writeBack and replaceWithCopy start no transaction themselves, so their caller
 * must hold one if a failure is to undo their earlier statements.
 */
#include "library/UserDataMerge.h"

#include "library/DeletionQueue.h"
#include "library/SqlIdentifiers.h"
#include "library/TableJsonExchange.h"

#include <QDebug>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace UserDataMerge {

namespace {

// pullCases and finish build copy names from this prefix, and guarded insists on it.
const QString kCopyPrefix = QStringLiteral("temp_");

// Being noreturn lets keyColumn end in a call to this without a return value. The text travels as
// UTF-8, which the fromStdString in pull and finish decodes again.
[[noreturn]] void throwReason(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

// Table names cannot be bound as values, so they are held quoted, ready to be placed in statement
// text.
struct Names
{
    QString copy;  // quoted
    QString table; // quoted
};

Names guarded(QSqlDatabase& database, const QString& copy, const QString& table)
{
    Names names{SqlIdentifiers::table(database, copy, SqlIdentifiers::Copies::Allowed),
                SqlIdentifiers::table(database, table)};
    // An empty string from SqlIdentifiers means the name was refused. The prefix test guards
    // against swapped arguments: passing t_DeletionQueue as the copy throws here, before a caller
    // can drop or overwrite the wrong table.
    if (names.copy.isEmpty() || names.table.isEmpty() || !copy.startsWith(kCopyPrefix))
        throwReason(QStringLiteral("Not a library table and its copy: %1, %2").arg(copy, table));
    return names;
}

// The first column with primary-key position 1, quoted; throws when the
// table information cannot be read or no column qualifies.
QString keyColumn(QSqlDatabase& database, const QString& table, bool log)
{
    QSqlQuery query(database);
    if (!query.exec(
            QStringLiteral("PRAGMA table_info(%1)").arg(SqlIdentifiers::table(database, table))))
        throwReason(query.lastError().text());
    while (query.next()) {
        const int position = query.value(QStringLiteral("pk")).toInt();
        const QString name = query.value(QStringLiteral("name")).toString();
        if (log)
            qDebug() << "pk" << position << "name" << name;
        // SQLite gives 0 for a column outside the primary key and counts from 1 inside it, so a
        // key of two columns yields just its first.
        if (position == 1)
            return SqlIdentifiers::column(database, table, name);
    }
    throwReason(QStringLiteral("The table %1 has no key column.").arg(table));
}

void execOrRaise(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throwReason(query.lastError().text());
}

bool openLogged(QSqlDatabase& database)
{
    if (database.open())
        return true;
    qDebug().noquote() << "Error: Failed to connect database." << database.lastError().text();
    return false;
}

// Closes the connection itself on failure, so pull and finish can return at once.
bool beginLogged(QSqlDatabase& database)
{
    if (database.transaction())
        return true;
    qWarning().noquote() << "Failed to start transaction:" << database.lastError().text();
    database.close();
    return false;
}

void createCopy(QSqlDatabase& database, const QString& table, const QJsonArray& rows)
{
    if (!TableJsonExchange::createTempTable(database, table, rows))
        throwReason(QStringLiteral("Failed to create temp table"));
}

void mergeLocal(QSqlDatabase& database, const QString& table)
{
    mergeIntoCopy(database, kCopyPrefix + table, table);
}

// Chooses between three cases: local tables all empty, nothing pulled, or rows possibly on both
// sides. pull has already returned when both sides are empty. Failures leave by exception, and the
// caller's transaction then takes back the copies made so far.
void pullCases(QSqlDatabase& database, const QStringList& withData, const QJsonObject& pulled)
{
    const QJsonObject tables = pulled.value(QStringLiteral("tables")).toObject();
    // With no local rows there is nothing to merge, so the pulled rows alone make up the copies.
    if (withData.isEmpty()) {
        for (auto it = tables.begin(); it != tables.end(); ++it)
            createCopy(database, it.key(), it.value().toArray());
        return;
    }
    // With nothing pulled each copy starts from an empty array, and the merge then fills it with
    // the local rows.
    if (pulled.isEmpty()) {
        for (const QString& table : withData)
            createCopy(database, table, QJsonArray());
        for (const QString& table : withData)
            mergeLocal(database, table);
        return;
    }
    QStringList processed;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        createCopy(database, it.key(), it.value().toArray());
        processed << it.key();
    }
    // Local tables the pull did not mention still need a copy to merge into. The check on
    // processed keeps a table that was pulled from being given a second, empty copy.
    for (const QString& table : withData) {
        if (processed.contains(table))
            continue;
        processed << table;
        createCopy(database, table, QJsonArray());
    }
    // Deletions first, so a row deleted on either side is not merged back.
    const QString queue = QStringLiteral("t_DeletionQueue");
    // The queue's own copy is merged before apply runs, so that it holds the local entries beside
    // the pulled ones.
    if (processed.contains(queue)) {
        mergeLocal(database, queue);
        DeletionQueue::apply(database, DeletionQueue::Family::Real);
        DeletionQueue::apply(database, DeletionQueue::Family::Copies);
    }
    for (const QString& table : processed)
        mergeLocal(database, table);
}

// A plain index on a copy's key for the span of one merge.
class KeyIndex
{
public:
    // The quotes are part of the stored name: the copy temp_t_DeletionQueue gets the index
    // "temp_t_DeletionQueue_key". If creating it fails the constructor throws, and the destructor
    // does not run for an object that was never completed.
    KeyIndex(QSqlDatabase& database, const QString& copy, const QString& quotedCopy,
             const QString& key)
        : database_(database), name_(QStringLiteral("\"%1_key\"").arg(copy))
    {
        QSqlQuery query(database_);
        execOrRaise(
            query,
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name_, quotedCopy, key));
    }
    // Logs instead of throwing, because this may run while another exception is unwinding the
    // stack, where a second one would end the program.
    ~KeyIndex()
    {
        QSqlQuery query(database_);
        if (!query.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name_)))
            qWarning().noquote() << "Failed to drop index" << name_ << ":"
                                 << query.lastError().text();
    }
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

private:
    QSqlDatabase& database_;
    QString name_;
};

// The rollback comes before the close, while the connection still has its transaction.
void endFailed(QSqlDatabase& database, const QString& reason)
{
    database.rollback();
    qWarning().noquote() << "Error processing data:" << reason;
    database.close();
}

} // namespace

// Works in two steps that divide the rows by key: the first statement takes keys the copy already
// has, the second takes keys it lacks. Both use SELECT t.*, so the copy must have the table's
// columns in the same order.
void mergeIntoCopy(QSqlDatabase& database, const QString& copy, const QString& table)
{
    const Names names = guarded(database, copy, table);
    const QString key = keyColumn(database, table, true);
    const QString date = table.contains(QLatin1String("Deletion"))
                             ? QStringLiteral("\"deletionDate\"")
                             : QStringLiteral("\"lastUpdateDate\"");
    QSqlQuery query(database);
    // The copy is made by CREATE TABLE AS and has no index, so each of the
    // table's rows would scan the whole copy for its key. A plain index on
    // the key finds it; it holds no constraint, so the statements do what
    // they did, and it goes again afterwards so the copy keeps the table's
    // own layout (a copy may be renamed into the table).
    const KeyIndex index(database, copy, names.copy, key);
    // Dates compare as text: for one key on one day, T12:00:00Z in the table beats T10:00:00Z in
    // the copy, while equal dates keep the copy's row. A copy row with a null date counts as
    // '0000-00-00', so a dated local row wins. A key missing from the copy makes the subquery null
    // and the test fail, leaving that row to the next statement. Since the copy has no unique key,
    // OR REPLACE meets no conflict and the newer row is appended behind the older one.
    const QString newer =
        QStringLiteral("INSERT OR REPLACE INTO %1 SELECT t.* FROM %2 AS t WHERE t.%4 > "
                       "(SELECT IFNULL(c.%4, '0000-00-00') FROM %1 AS c WHERE c.%3 = t.%3 "
                       "ORDER BY c.rowid LIMIT 1)")
            .arg(names.copy, names.table, key, date);
    qDebug().noquote() << "Executing SQL:" << newer;
    execOrRaise(query, newer);
    qDebug() << "更新了" << query.numRowsAffected() << "条已有记录";
    execOrRaise(query, QStringLiteral("INSERT INTO %1 SELECT t.* FROM %2 AS t WHERE NOT EXISTS "
                                      "(SELECT 1 FROM %1 AS c WHERE c.%3 = t.%3)")
                           .arg(names.copy, names.table, key));
    qDebug() << "插入了" << query.numRowsAffected() << "条新记录";
}

void writeBack(QSqlDatabase& database, const QString& copy, const QString& table)
{
    const Names names = guarded(database, copy, table);
    // Naming the columns on both sides pairs them by name, whatever their order in the copy.
    QStringList columns;
    for (const QString& name : TableJsonExchange::columnNames(database, table))
        columns << SqlIdentifiers::column(database, table, name);
    const QString list = columns.join(QLatin1Char(','));
    QSqlQuery query(database);
    // Row order decides the winner. If mergeIntoCopy appended a newer row for a key, the older one
    // is written first and the newer one then replaces it through the table's primary key.
    execOrRaise(query,
                QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                    .arg(names.table, list, names.copy));
    // A failed drop throws, so that the caller can roll back the rows just written as well.
    if (!query.exec(QStringLiteral("DROP TABLE %1").arg(names.copy))) {
        qWarning().noquote() << "Failed to drop table" << copy << ":" << query.lastError().text();
        throwReason(QStringLiteral("Failed to replace table"));
    }
}

void replaceWithCopy(QSqlDatabase& database, const QString& copy, const QString& table)
{
    const Names names = guarded(database, copy, table);
    QSqlQuery query(database);
    // The name must be free before the rename. Without a surrounding transaction, a rename that
    // fails would leave the table already dropped.
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(names.table))) {
        qWarning().noquote() << "Failed to drop table" << table << ":" << query.lastError().text();
        throwReason(QStringLiteral("Failed to replace table"));
    }
    if (!query.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(names.copy, names.table))) {
        qWarning().noquote() << "Failed to rename table" << copy << ":" << query.lastError().text();
        throwReason(QStringLiteral("Failed to replace table"));
    }
}

// Unlike pull and finish, this does not close the connection it opened, whether it succeeds or
// fails.
bool refreshCopy(QSqlDatabase& database, const QString& copy, const QString& table)
{
    if (!openLogged(database))
        return false;
    if (!database.transaction()) {
        qWarning() << "Failed to start transaction";
        return false;
    }
    try {
        const Names names = guarded(database, copy, table);
        const QString key = keyColumn(database, table, false);
        QStringList assignments;
        for (const QString& name : TableJsonExchange::columnNames(database, table)) {
            const QString column = SqlIdentifiers::column(database, table, name);
            // The key is what matches the rows, so it needs no assignment. Each other column is
            // fetched by its own subquery on that key.
            if (column != key)
                assignments << QStringLiteral("%1 = (SELECT t.%1 FROM %2 AS t WHERE t.%3 = %4.%3)")
                                   .arg(column, names.table, key, names.copy);
        }
        QSqlQuery query(database);
        // Updates in place, so a key does not gain a second row as it does in mergeIntoCopy. The
        // WHERE EXISTS is essential: without it, a copy row with no partner in the table would
        // have its other columns set to null. A null date on either side leaves the copy's row as
        // it is.
        execOrRaise(query,
                    QStringLiteral("UPDATE %1 SET %2 WHERE EXISTS (SELECT 1 FROM %3 AS t WHERE "
                                   "t.%4 = %1.%4 AND t.\"lastUpdateDate\" IS NOT NULL AND "
                                   "%1.\"lastUpdateDate\" IS NOT NULL AND t.\"lastUpdateDate\" > "
                                   "%1.\"lastUpdateDate\")")
                        .arg(names.copy, assignments.join(QStringLiteral(", ")), names.table, key));
        qDebug() << "更新了" << query.numRowsAffected() << "条已有记录";
        execOrRaise(query, QStringLiteral("INSERT INTO %1 SELECT t.* FROM %2 AS t WHERE NOT EXISTS "
                                          "(SELECT 1 FROM %1 AS c WHERE c.%3 = t.%3)")
                               .arg(names.copy, names.table, key));
        qDebug() << "插入了" << query.numRowsAffected() << "条新记录";
    } catch (const std::exception& error) {
        database.rollback();
        qDebug() << "同步失败:" << error.what();
        return false;
    }
    if (database.commit())
        return true;
    database.rollback();
    return false;
}

bool isTableEmpty(QSqlDatabase& database, const QString& table)
{
    const QString quoted = SqlIdentifiers::table(database, table);
    // A refused name or failed count reads as empty, which makes pull leave the table out of the
    // local merge.
    if (quoted.isEmpty())
        return true;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted)) || !query.next())
        return true;
    if (query.value(0).toLongLong() <= 0) {
        qDebug() << "the table is empty";
        return true;
    }
    qDebug() << "the table is no empty";
    return false;
}

bool pull(QSqlDatabase& database, const QStringList& userTables, const QJsonObject& pulled)
{
    if (!openLogged(database))
        return false;
    QStringList withData;
    for (const QString& table : userTables)
        if (!isTableEmpty(database, table))
            withData << table;
    // False here means there was nothing to do, and the caller cannot tell it from a failure by
    // the result.
    if (pulled.isEmpty() && withData.isEmpty()) {
        database.close();
        return false;
    }
    if (!beginLogged(database))
        return false;
    try {
        pullCases(database, withData, pulled);
        // Committing inside the try sends a failed commit through the same rollback and close as a
        // failed merge.
        if (!database.commit())
            throwReason(QStringLiteral("Failed to commit transaction"));
    } catch (const std::exception& error) {
        endFailed(database, QString::fromStdString(error.what()));
        return false;
    }
    database.close();
    return true;
}

bool finish(QSqlDatabase& database, const QStringList& userTables, const QString& updateTime)
{
    if (!openLogged(database))
        return false;
    if (!beginLogged(database))
        return false;
    try {
        const QStringList present = database.tables(QSql::Tables);
        // User tables without a copy are skipped, so finish can run when just some of them were
        // pulled.
        for (const QString& table : userTables)
            if (present.contains(kCopyPrefix + table))
                writeBack(database, kCopyPrefix + table, table);
        QSqlQuery query(database);
        query.prepare(QStringLiteral(
            "UPDATE t_SystemParameters SET customerSyncUpdate = :customerSyncUpdate"));
        query.bindValue(QStringLiteral(":customerSyncUpdate"), updateTime, QSql::In);
        // A failure of this update is logged and does not throw, so the rows written back are
        // still committed.
        if (query.exec())
            qDebug() << "Table update t_SystemParameters! ";
        else
            qDebug().noquote() << "Error: Fail to update table t_SystemParameters. "
                               << query.lastError().text();
        if (!database.commit())
            throwReason(QStringLiteral("Failed to commit transaction"));
    } catch (const std::exception& error) {
        endFailed(database, QString::fromStdString(error.what()));
        return false;
    }
    database.close();
    return true;
}

} // namespace UserDataMerge

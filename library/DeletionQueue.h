#pragma once
// The deletion queue: one row of t_DeletionQueue per deleted user row, so a
// deletion made here is carried to the cloud and one made elsewhere reaches
// this file. The appliers take temp_t_DeletionQueue (filled by the user-data
// merge) and apply it either to the real user tables or to their "temp_"
// copies, never across. They ignore the queue rows' dates on purpose: other
// installations rely on a queued deletion winning over a later change.
//
// Every table and column name, those of the queue rows included, passes
// SqlIdentifiers; every value is bound.

#include <QDateTime>
#include <QString>
#include <QVariant>

class QSqlDatabase;

namespace DeletionQueue {

enum class Family { Real, Copies };

// Applies every row of temp_t_DeletionQueue to the family's tables, on an
// open connection, without a transaction of its own. A row is applied only
// when its tableName is one of the five user tables and its pkColumn is
// that table's key column (letter case ignored); other rows are skipped.
void apply(QSqlDatabase& database, Family family);

// Deletes the rows whose key column equals the value; true when the
// statement ran.
bool deleteRow(QSqlDatabase& database, const QString& table, const QString& keyColumn,
               const QVariant& keyValue);
// The same for a tool or a material, with its cutting data or its
// stock sizes when a row was deleted.
bool deleteRowWithDependents(QSqlDatabase& database, const QString& table, const QString& keyColumn,
                             const QVariant& keyValue);
// The same for a tool group: its tools and their cutting data go with it;
// sub-groups stay. True when the deletion of the group row ran.
bool deleteGroup(QSqlDatabase& database, const QString& table, const QString& keyColumn,
                 const QVariant& keyValue);

// Deletes from a "temp_" copy the rows that a queue entry of `queueTable`
// (t_DeletionQueue or temp_t_DeletionQueue) dated after the row's own
// lastUpdateDate names; opens the connection and holds a transaction of its
// own, rolled back with its reason logged on failure.
bool deleteDatedFromCopy(QSqlDatabase& database, const QString& copyTable,
                         const QString& queueTable);

// Writes the queue row for one deleted user row (every later writer goes
// through here): a new lowercase UUID in braces, the table, its key column,
// the key value as text and the time in UTC as ISO 8601 text ending in "Z".
// Refuses (false, nothing written) a table that is not one of the five user
// tables or a column that is not its key.
bool enqueue(QSqlDatabase& database, const QString& table, const QString& keyColumn,
             const QString& keyValue, const QDateTime& when = QDateTime::currentDateTimeUtc());

// The key column of a user table the queue knows, or empty.
QString keyColumnOf(const QString& table);

} // namespace DeletionQueue

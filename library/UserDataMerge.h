#pragma once
// The user's own tables reconciled with the cloud in "temp_" copies: a pull
// rebuilds each copy from the pulled rows, applies the deletion queue
// (pulled and local entries) to the tables and the copies, then merges the
// local rows in, the later lastUpdateDate (deletionDate for the queue) of
// each key winning as text; the copies are what the upload sends; a finish
// writes them back into the tables once the cloud accepted them. Writing
// back never deletes: deletions travel only through the queue.
//
// Names reach statements only through SqlIdentifiers; a refused name, a
// failing statement or a table without its key or date column throws
// std::runtime_error with the reason, which the pull and finish catch and
// roll back on.

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace UserDataMerge {

// Brings the table's local rows into its copy (newer rows appended, rows
// missing from the copy inserted). Throws on failure.
void mergeIntoCopy(QSqlDatabase& database, const QString& copy, const QString& table);
// Writes every copy row into the table (insert or replace, in the order the
// rows entered the copy) and drops the copy. Throws on failure.
void writeBack(QSqlDatabase& database, const QString& copy, const QString& table);
// Drops the table and renames the copy in its place. Throws on failure.
void replaceWithCopy(QSqlDatabase& database, const QString& copy, const QString& table);
// Refreshes the copy's rows from newer table rows and inserts missing ones,
// in a transaction of its own; false (rolled back) on failure.
bool refreshCopy(QSqlDatabase& database, const QString& copy, const QString& table);

// True when the table holds no row, cannot be counted or is not a table of
// the layout.
bool isTableEmpty(QSqlDatabase& database, const QString& table);

// The whole pull on the controller's connection: opens it, one transaction,
// closes it. True when committed (the caller then signals).
bool pull(QSqlDatabase& database, const QStringList& userTables, const QJsonObject& pulled);
// The whole finish: writes back every copy of a user table, stores the
// confirmed time in customerSyncUpdate; one transaction.
bool finish(QSqlDatabase& database, const QStringList& userTables, const QString& updateTime);

} // namespace UserDataMerge

#pragma once
// Rows in the table export form ({"tables": {"<table>": [row, ...]}}) into
// a library table: each member is converted by the kind of the column it
// names, as the database reports the declared type (INTEGER and INT
// integers, REAL reals, BLOB binary as Base64 text, TEXT text). A missing or
// null member is NULL; members that name no column are ignored.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

class QSqlDatabase;

namespace LibraryJsonImport {

// The bound value of one member for a column of that kind: booleans only
// from JSON true; integers from integral numbers within 32 bits, else 0;
// reals from numbers, else 0; binary from Base64 text; dates and times from
// ISO 8601 text, else NULL; texts from strings, else NULL.
QVariant convert(const QJsonValue& value, QVariant::Type kind);

// Inserts every row into `table` (a table of the layout the file holds),
// one prepared statement for all rows. False with an English reason at the
// first row that cannot be inserted; the rows before it stay for the
// caller's transaction to keep or roll back.
bool insertRows(QSqlDatabase& database, const QString& table, const QJsonArray& rows,
                QString& error);

} // namespace LibraryJsonImport

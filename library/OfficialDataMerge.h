#pragma once
// The maker's pulled official rows written straight into the official
// tables: a row whose key is stored overwrites it, a new key is inserted;
// no dates are compared. Only the eleven tables TableJsonExchange knows a
// key column of are written, and only the columns the first row object
// names: an incremental update that leaves out a picture keeps the stored
// one. Values are bound by the column's kind (Base64 text into BLOB
// columns as bytes), as the loading of copies does.

#include <QJsonArray>
#include <QString>

class QSqlDatabase;

namespace OfficialDataMerge {

// Writes one table's rows inside the caller's transaction; true when every
// row was written (also for an empty array). Logs the reason on failure.
bool processTable(QSqlDatabase& database, const QString& table, const QJsonArray& rows);

} // namespace OfficialDataMerge

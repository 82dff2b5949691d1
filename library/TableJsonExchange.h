#pragma once
// Whole tables between the library database and JSON, as the cloud client
// exchanges them: a table's rows as an array of row objects (NULL as null,
// BLOB bytes as Base64 text, numbers as numbers, texts as strings), the
// export document of the user tables' "temp_" copies, the loading of
// received rows into such copies, and the statement pieces the official
// merge writes with. Received JSON is outside input: every table and column
// name passes SqlIdentifiers before it reaches a statement, every value is
// bound. Failures are logged and reported by the result.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;

namespace TableJsonExchange {

// The JSON form of one stored value; `binary` when the column is a BLOB.
QJsonValue toJson(const QVariant& value, bool binary);

// Every row of `table` (a table of the layout or its "temp_" copy), in the
// order an unordered select returns them; empty when it cannot be read.
QJsonArray exportTable(QSqlDatabase& database, const QString& table);

// The export document: "database" (the file), "tables" (one member per
// requested name whose "temp_" copy has rows) and "tablesCount" (the number
// of requested names). The connection must be open.
QJsonObject exportTables(QSqlDatabase& database, const QStringList& tables);

// Drops and recreates the "temp_" copy of a table of the layout (same
// columns, no constraints) and loads the rows into it; false when the name
// is refused or a step fails.
bool createTempTable(QSqlDatabase& database, const QString& table, const QJsonArray& rows);

// Inserts the rows into the table's "temp_" copy, converting each member by
// the kind of the real table's column (LibraryJsonImport::convert). Stops
// at the first failing row; the rows before it stay for the caller's
// transaction.
bool importTableData(QSqlDatabase& database, const QString& table, const QJsonArray& rows);

// Loads every member of the document's "tables" into its copy, in one
// transaction; all or nothing. Opens the connection and leaves it open.
bool importTablesFromJson(QSqlDatabase& database, const QJsonObject& document);

// The key column of the eleven official tables the official merge writes;
// empty for every other name.
QString determinePrimaryKey(const QString& table);

// A table's column names in column order; empty when it cannot be read.
QStringList columnNames(QSqlDatabase& database, const QString& table);

// "INSERT INTO t (a, b) VALUES (:a, :b)" over the given columns (all of
// the table's when `columns` is empty).
QString insertStatement(QSqlDatabase& database, const QString& table,
                        const QStringList& columns = QStringList());
// "UPDATE t SET a = :a, b = :b WHERE key = :key": every given column (all
// of the table's when empty) but the key.
QString updateStatement(QSqlDatabase& database, const QString& table, const QString& keyColumn,
                        const QStringList& columns = QStringList());

// Binds a JSON value by its own type: null NULL, booleans, numbers as
// doubles, strings, arrays and objects as their compact JSON bytes;
// undefined binds nothing.
void bindJsonValue(QSqlQuery& query, const QString& placeholder, const QJsonValue& value);

// The first t_SystemParameters row's column; `ok` false when the select
// fails, an invalid variant when there is no row.
QVariant systemParameter(QSqlDatabase& database, const char* column, bool& ok);

} // namespace TableJsonExchange

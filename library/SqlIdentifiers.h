#pragma once
// The one guard through which table and column names reach the text of a
// statement. Values are always bound; names cannot be, and some names come
// from outside (rows of a pulled deletion queue, members of received JSON).
// A name passes only when it is a table of the library's layout (or, where
// the caller allows it, that table's "temp_" copy) that the database holds,
// or a column the database reports for such a table; it comes back quoted.
// Anything else comes back empty and the caller runs nothing.

#include <QString>

class QSqlDatabase;

namespace SqlIdentifiers {

enum class Copies { Refused, Allowed };

// The quoted table name, or empty. `copies` decides whether "temp_" + a
// table of the layout is accepted too.
QString table(const QSqlDatabase& database, const QString& name, Copies copies = Copies::Refused);

// The quoted column name as the database spells it, or empty: the column
// must belong to a table that `table()` accepts, compared without regard to
// letter case (as SQLite compares column names).
QString column(const QSqlDatabase& database, const QString& tableName, const QString& name,
               Copies copies = Copies::Refused);

// The bare form, for callers that compare: the table name without "temp_".
QString baseTableName(const QString& name);

} // namespace SqlIdentifiers

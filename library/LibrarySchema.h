#pragma once
// The layout of the library database, version 1: every table with its
// columns in order, the messages its creation logs, and the indexes. The
// schema version is kept in SQLite's `PRAGMA user_version`; a file without
// one (0) predates the versioning and is brought up to version 1 by the
// migration (LibraryMigration.h).

#include <QString>
#include <QStringList>

#include <vector>

class QSqlDatabase;

namespace LibrarySchema {

constexpr int kVersion = 3;

struct Column
{
    const char* name;
    const char* declaration; // type and constraints as the creation writes them
};

struct Table
{
    const char* name;
    std::vector<Column> columns;
    const char* createdMessage;
    const char* failureMessage; // followed by the driver's error
};

// The twenty tables in the order the schema creation makes them.
const std::vector<Table>& tables();

// The table of that exact name, or null.
const Table* findTable(const QString& name);

// "CREATE TABLE <name> (<columns>)", plain (no IF NOT EXISTS).
QString createStatement(const Table& table);

// The lookup indexes of version 1 (they change no result, only speed).
struct Index
{
    const char* name;
    const char* table;
    const char* column;
};
const std::vector<Index>& indexes();

// The user tables, always these six in this order.
QStringList userTables();

// Whether the file holds at least one of the twenty tables (exact names).
bool holdsLibraryTables(const QSqlDatabase& database);

// The schema creation on an open connection: each missing table (exact,
// case-sensitive name) is created and its message logged; a failing
// creation logs its failure and the next table is tried. Returns whether
// every missing table was created.
bool createMissingTables(QSqlDatabase& database);

} // namespace LibrarySchema

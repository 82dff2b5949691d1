#pragma once
// Brings an older library file up to the current layout. The version is
// SQLite's `PRAGMA user_version`. Each step is additive (tables and columns
// are added, never dropped, except a first-layout material table, which is
// rebuilt into its four columns with its rows) and runs in one transaction
// together with the version update, so a file is either migrated or left as
// it was. A version above the program's is used as it is, never migrated
// down.

#include <QByteArray>
#include <QString>

class QSqlDatabase;

namespace LibraryMigration {

// The file's user_version; -1 when it cannot be read.
int userVersion(const QSqlDatabase& database);

// Runs the steps from the file's version to LibrarySchema::kVersion on an
// open connection. False with an English reason when a step failed (the
// file then keeps its old version and content). `seed` is the seed in the
// table export form the current program ships: the step of version 2 mends
// from it the official thread mills an earlier seed stored at half their
// cutting diameter (their cutting data with them), the step of version 3
// adds from it the via drills the earlier seeds lacked; an unreadable seed
// mends and adds nothing.
bool migrate(QSqlDatabase& database, QString& error, const QByteArray& seed = QByteArray());

} // namespace LibraryMigration

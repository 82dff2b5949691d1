#pragma once
// The one way the library's connections reach the database file. Qt's
// SQLite driver would create an empty file when asked to open a missing
// one, and every later read would then find no tables and say nothing; so
// each connection names the file in SQLite's URI form with "mode=rw": an
// existing file is opened for reading and writing, a missing one fails to
// open (and the caller logs it). Busy files are waited for up to five
// seconds, since the pages, the dialogs and the cloud client each hold a
// connection of their own to the one file.

#include <QSqlDatabase>
#include <QString>

namespace LibrarySqlOpen {

constexpr int kBusyTimeoutMs = 5000;

// The database name for `path`: "file:" + the percent-encoded path +
// "?mode=rw" ("%", "?" and "#" in folder names stay part of the path).
QString uriFor(const QString& path);

// Points an added connection at `path` with the options above; does not
// open it.
void configure(QSqlDatabase& database, const QString& path);

// The connection registered under `name`, added and configured for the
// library file (LibraryPaths::databaseFile) when it is not registered yet.
// An existing registration is returned as it is, unopened.
QSqlDatabase connection(const QString& name);

// Qt's default connection, added and configured for the library file when
// missing, for the editors that work on it.
QSqlDatabase defaultConnection();

} // namespace LibrarySqlOpen

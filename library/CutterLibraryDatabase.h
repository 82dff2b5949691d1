#pragma once
// The cutter library's one handle on Qt's default connection to the library
// file. Every cutter-library operation opens it at its start and closes it
// at its end; closing also lets go of the handle, so no handle outlives the
// connection registry at exit or a test's removal of its connections.
//
// User-interface thread only.

#include <QSqlDatabase>

namespace CutterLibraryDatabase {

// The handle, bound to the default connection (added for the library file
// when missing) and opened. On failure logs "Error: Failed to connect
// database." with the driver's error and returns false; `announce` logs
// "connect database." on success.
bool open(bool announce = false);
// The handle itself, valid between open() and close().
QSqlDatabase& handle();
// Whether the open connection holds a table of exactly that name.
bool hasTable(const QString& name);
void close();

} // namespace CutterLibraryDatabase

#pragma once
// Where the library database lives. Every road to the file (the named
// controller connections, Qt's default connection, the provisioning) asks
// here, so a test that moves the file moves it for all of them.

#include <QString>

namespace LibraryPaths {

// The file name inside the application data folder.
extern const char* const kDatabaseFileName;

// The writable application data location + "/tovrin_library.db", or the
// path a test has set.
QString databaseFile();

// Tests point the library at a file of their own; an empty path returns to
// the application data location.
void setDatabaseFileOverride(const QString& path);

} // namespace LibraryPaths

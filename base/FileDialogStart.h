#pragma once
// Where a file dialog opens. A dialog given an empty or vanished start
// opens in the process's working folder, which to a user is any folder at
// all (the program's own, a build tree): with nothing usable remembered,
// it opens in the user's documents instead.

#include <QString>

namespace filedialogstart {

// The user's documents folder with a trailing "/"; their home folder when
// the system names no documents folder or it does not exist.
QString documentsFolder();

// `remembered` (a folder, with or without its trailing "/", or a file, which
// the dialog then selects) when it or the folder it lies in exists; else
// documentsFolder().
QString startPath(const QString& remembered);

// A proposed file: `path` when it or its folder exists; else its name in
// documentsFolder(), so a name proposed from elsewhere (a machine's folder)
// is still offered.
QString startFile(const QString& path);

} // namespace filedialogstart

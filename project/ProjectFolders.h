#pragma once
// The fixed places of the project files in the application data folder.

#include <QString>

namespace ProjectFolders {

// Where a project's container content is laid out while opening or saving.
QString staging();
// The auto-save set: project JSON, scene file and marker.
QString autoSave();
// The user settings file (INI, UTF-8).
QString settingsFile();
// The open project's operation parameter files (ends with "/").
QString projectParameters();

} // namespace ProjectFolders

#pragma once
// The panel's "File" menu: fixed developer test files (five drawings, one
// of them a Gerber top-copper layer, and an OBJ mesh) opened into the
// active coordinate system as read, not moved onto the grid. Their paths
// are the settings "Developer/<name>"; an empty one opens nothing.
#include "workspace/devpanel/DevMenu.h"

DevMenu fileMenu();

// Opens the test file of the setting "Developer/<name>" through `app` (the
// reader chosen by the extension); false when no file is set.
bool openDeveloperTestFile(Application& app, const char* name);

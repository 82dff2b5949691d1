#pragma once
// Connects the developer panel to the workspace's hooks: the program does
// it at start, with its file dialogs; tests that want the panel do it
// themselves.

#include "workspace/devpanel/DevFileDialogs.h"

void installDeveloperPanel(DevFileDialogs dialogs = DevFileDialogs());

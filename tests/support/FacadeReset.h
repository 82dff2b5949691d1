#pragma once
// Starts the workspace facade, the undo history and the project record
// afresh for a test: the facade goes with its hub connections, the history
// with its commands, the project with its layers. Links workspace.

#include "project/ProjectManager.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

inline void resetFacadeState()
{
    Interaction::resetInstance();
    CommandManager::instance()->clearHistory();
    ProjectManager::getInstance().resetProjectInfo();
}

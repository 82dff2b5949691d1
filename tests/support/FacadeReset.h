#pragma once
// Starts the workspace facade, the undo history and the project record
// afresh for a test: the facade goes with its hub connections, the history
// with its commands, the project with its layers. Links workspace.

#include "project/ProjectManager.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

// The history with its commands and the project with its layers afresh;
// the facade stays, for a test whose objects hold it.
inline void resetHistoryAndProject()
{
    CommandManager::instance()->clearHistory();
    ProjectManager::getInstance().resetProjectInfo();
}

inline void resetFacadeState()
{
    Interaction::resetInstance();
    resetHistoryAndProject();
}

// resetFacadeState when made and again when it goes: a fixture holds one
// ahead of the objects it hands the facade, so they are made with the fresh
// facade and go before it.
class FreshFacadeState
{
public:
    FreshFacadeState() { resetFacadeState(); }
    ~FreshFacadeState() { resetFacadeState(); }
    FreshFacadeState(const FreshFacadeState&) = delete;
    FreshFacadeState& operator=(const FreshFacadeState&) = delete;
};

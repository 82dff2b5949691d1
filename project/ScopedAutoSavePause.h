#pragma once
// Holds the project's auto-save off for a scope: a calculation processes
// events while it runs, and an auto-save tick in between would write an
// operation half applied. Pauses nest; leaving the scope by any way resumes.

#include "project/ProjectManager.h"

class ScopedAutoSavePause
{
public:
    ScopedAutoSavePause() { ProjectManager::getInstance().pauseAutoSave(); }
    ~ScopedAutoSavePause() { ProjectManager::getInstance().resumeAutoSave(); }
    ScopedAutoSavePause(const ScopedAutoSavePause&) = delete;
    ScopedAutoSavePause& operator=(const ScopedAutoSavePause&) = delete;
};

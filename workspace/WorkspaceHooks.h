#pragma once
// The process-wide hooks through which the scene, the undo history and the
// project files reach the 3D workspace: installed when the workspace is
// built, removed when it goes, so nothing calls into a destroyed one.

class Application;

void installWorkspaceHooks(Application& app);
void removeWorkspaceHooks(Application& app);

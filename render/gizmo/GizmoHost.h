#pragma once
// What the gizmo collection reaches of the workspace that owns it: its main
// scene, its file loader and the program's folder. The workspace fills the
// callables; a test gives its own. An empty `scene` stands for no workspace
// at all: nothing is then loaded or looked up. Each call may answer null
// (a workspace being torn down has no scene any more).

#include <functional>
#include <string>

class LoadingManager;
class Scene;

struct GizmoHost
{
    std::function<Scene*()> scene;
    std::function<LoadingManager*()> loader;
    // The folder of the running program, without a trailing separator.
    std::function<std::wstring()> programFolder;
};

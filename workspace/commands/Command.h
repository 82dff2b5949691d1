#pragma once
// One undoable scene edit. `redo` performs it (the first time too), `undo`
// takes it back. A command refers to the scene and meshes it works on and
// never destroys a mesh itself: what it takes out of the scene is retired to
// the scene (Scene::retire), which keeps it while a redo or an undo could put
// it back and destroys it once the history is cleared.

#include <string>

class Command
{
public:
    virtual ~Command() = default;
    virtual void redo() = 0;
    virtual void undo() = 0;

    // Already applied when handed to the history, which then only records it
    // (a transform that the gizmo or a typed value has made).
    virtual bool appliedBeforeAdd() const { return false; }
    // Whether the history keeps it when nothing was recorded before it.
    virtual bool recordOnEmptyHistory() const { return true; }

    // A short description for the history's log line; may be empty.
    std::string name;
};

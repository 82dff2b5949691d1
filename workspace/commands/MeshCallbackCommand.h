#pragma once
// An edit given as two callables: redo calls the first, undo the second,
// each only when set.

#include "workspace/commands/Command.h"

#include <functional>
#include <utility>

class MeshCallbackCommand : public Command
{
public:
    MeshCallbackCommand(std::function<void()> redoCall, std::function<void()> undoCall)
        : onRedo(std::move(redoCall)), onUndo(std::move(undoCall))
    {
    }

    void redo() override
    {
        if (onRedo)
            onRedo();
    }
    void undo() override
    {
        if (onUndo)
            onUndo();
    }

    std::function<void()> onRedo;
    std::function<void()> onUndo;
};

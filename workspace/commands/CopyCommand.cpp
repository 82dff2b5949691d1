/*
 * Sets the scene's clipboard to the chosen mesh pointers without cloning them; undo leaves it
 * empty rather than restoring what it held before.
 */
#include "workspace/commands/CopyCommand.h"

#include "scene/Scene.h"
#include "workspace/commands/ClipboardName.h"

CopyCommand::CopyCommand(Scene* target, const std::vector<Mesh*>& chosen)
    : scene(target), meshes(chosen)
{
    name = clipboardCommandName(meshes);
    if (scene)
        scene->clipboardFromCut = false;
}

void CopyCommand::redo()
{
    if (scene)
        scene->clipboardMeshes = meshes;
}

void CopyCommand::undo()
{
    if (scene)
        scene->clipboardMeshes.clear();
}

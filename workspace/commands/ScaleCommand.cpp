/*
 * Each redo saves the local matrix and then scales; undo restores that matrix once per redo.
 */
#include "workspace/commands/ScaleCommand.h"

#include "scene/Mesh.h"

ScaleCommand::ScaleCommand(Mesh* target, const glm::vec3& by, bool isRelative)
    : mesh(target), factors(by), relative(isRelative)
{
}

void ScaleCommand::redo()
{
    if (!mesh)
        return;
    // Must precede the scaling, or undo would restore the scaled matrix.
    before = mesh->localMatrix;
    done = true;
    if (relative)
        mesh->scale(factors, true);
    else
        mesh->scaleTo(factors, true);
}

void ScaleCommand::undo()
{
    if (!mesh || !done)
        return;
    mesh->localMatrix = before;
    mesh->syncTransform();
    mesh->markBoundsDirty();
    done = false;
}

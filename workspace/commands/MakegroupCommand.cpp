#include "workspace/commands/MakegroupCommand.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <fmt/format.h>

#include <stdexcept>

MakegroupCommand::MakegroupCommand(Scene* target, const std::vector<Mesh*>& members)
    : scene(target), meshes(members)
{
    if (meshes.size() < 2)
        throw std::invalid_argument("group is not valid");
    name = fmt::format("make group [{}...]", meshes.front() ? meshes.front()->name : "");
}

void MakegroupCommand::redo()
{
    // Makes the group when none is held (an id above 0); undo dissolves it
    // and lets the next redo make it again.
    if (scene && groupId <= 0)
        groupId = scene->makeGroup(meshes, -1);
}

void MakegroupCommand::undo()
{
    if (scene)
        scene->deleteGroup(groupId);
    groupId = -1;
}

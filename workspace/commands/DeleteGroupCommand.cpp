#include "workspace/commands/DeleteGroupCommand.h"

#include "scene/Scene.h"

#include <fmt/format.h>

DeleteGroupCommand::DeleteGroupCommand(Scene* target, int id) : scene(target), groupId(id)
{
    name = fmt::format("delete group[{}...]", groupId);
}

void DeleteGroupCommand::redo()
{
    members.clear();
    if (!scene)
        return;
    if (groupId >= 0 && static_cast<std::size_t>(groupId) < scene->meshGroups.size())
        members = scene->meshGroups[static_cast<std::size_t>(groupId)];
    scene->deleteGroup(groupId);
}

void DeleteGroupCommand::undo()
{
    if (scene && !members.empty())
        scene->makeGroup(members, groupId);
}

#include "workspace/commands/MoveCommand.h"

#include "scene/Mesh.h"
#include "scene/SigMessages.h"
#include "scene/Sigs.h"

#include <fmt/format.h>

MoveCommand::MoveCommand(const std::vector<Mesh*>& moved, const glm::vec3& by)
    : meshes(moved), offset(by)
{
    const std::string first = !meshes.empty() && meshes.front() ? meshes.front()->name : "";
    name = meshes.size() == 1
               ? fmt::format("move mesh[{}] [x:{},y:{},z:{}]", first, offset.x, offset.y, offset.z)
               : fmt::format("move meshes[{}...] [x:{},y:{},z:{}]", first, offset.x, offset.y,
                             offset.z);
}

MoveCommand::MoveCommand(Mesh* mesh, const glm::vec3& by)
    : MoveCommand(std::vector<Mesh*>{mesh}, by)
{
}

void MoveCommand::redo()
{
    moveBy(offset);
}

void MoveCommand::undo()
{
    moveBy(-offset);
}

void MoveCommand::moveBy(const glm::vec3& by)
{
    glm::vec3 sum(0.0f);
    int counted = 0;
    for (const Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        sum += mesh->getPosWorld();
        ++counted;
    }
    MessageTranslate message;
    message.vectors["position"] = counted > 0 ? sum / static_cast<float>(counted) : sum;
    message.vectors["translation"] = by;
    Sigs::get()->sigTranslate(message);
    for (Mesh* mesh : meshes)
        if (mesh)
            mesh->move(by);
}

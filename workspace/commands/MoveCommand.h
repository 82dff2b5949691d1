#pragma once
// Moves meshes by an offset in their parents' frames and reports the move
// (the meshes' mean world position and the offset) to the hub before it;
// undo moves them back the same way.

#include "workspace/commands/Command.h"

#include <glm/vec3.hpp>

#include <vector>

class Mesh;

class MoveCommand : public Command
{
public:
    MoveCommand(const std::vector<Mesh*>& meshes, const glm::vec3& offset);
    MoveCommand(Mesh* mesh, const glm::vec3& offset);

    void redo() override;
    void undo() override;

    std::vector<Mesh*> meshes;
    glm::vec3 offset{0.0f};

private:
    void moveBy(const glm::vec3& by);
};

#pragma once
// Dissolves a scene mesh group; undo makes it again under the same id with
// the members it had. A group that did not exist is not made by undo.

#include "workspace/commands/Command.h"

#include <vector>

class Mesh;
class Scene;

class DeleteGroupCommand : public Command
{
public:
    DeleteGroupCommand(Scene* scene, int groupId);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    int groupId = -1;
    std::vector<Mesh*> members;
};

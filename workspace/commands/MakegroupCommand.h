#pragma once
// Makes a scene mesh group of two or more meshes; undo dissolves it. Fewer
// than two meshes are refused at construction with std::invalid_argument.

#include "workspace/commands/Command.h"

#include <vector>

class Mesh;
class Scene;

class MakegroupCommand : public Command
{
public:
    MakegroupCommand(Scene* scene, const std::vector<Mesh*>& meshes);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    std::vector<Mesh*> meshes;
    // The group made by redo; -1 while there is none.
    int groupId = -1;
};

#pragma once
// Selects a set of meshes in a scene; undo clears the whole selection. Run
// once by the workspace's selection handling, never recorded.

#include "workspace/commands/Command.h"

#include <vector>

class Mesh;
class Scene;

class SelectCommand : public Command
{
public:
    SelectCommand(Scene* scene, std::vector<Mesh*> meshes, bool replace);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    std::vector<Mesh*> meshes;
    bool replace = true;
};

#pragma once
// Copies meshes to the scene's clipboard; undo empties it. The scene itself
// is not touched. Made, the command already marks the clipboard as not from
// a cut, so a paste made later clones the copies into new layers.

#include "workspace/commands/Command.h"

#include <vector>

class Mesh;
class Scene;

class CopyCommand : public Command
{
public:
    CopyCommand(Scene* scene, const std::vector<Mesh*>& meshes);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    std::vector<Mesh*> meshes;
};

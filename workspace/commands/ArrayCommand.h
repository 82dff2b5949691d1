#pragma once
// The copies of an array, made ready by the facade: redo hangs each clone
// under its parent (the active coordinate system when that entry is null)
// and lists it in the layer that owns its source; undo takes them out of
// the layer lists and the scene again.

#include "workspace/commands/Command.h"

#include <vector>

class Mesh;
class Scene;

class ArrayCommand : public Command
{
public:
    // Three lists of equal length: clone i was made from sources[i] and
    // goes under parents[i].
    ArrayCommand(Scene* scene, std::vector<Mesh*> clones, std::vector<Mesh*> parents,
                 std::vector<Mesh*> sources);

    void redo() override;
    void undo() override;

    // Adds (true) or removes (false) each clone's uuid in the layer that
    // owns its source: an image or drawing layer of the current coordinate
    // system, else a 3D-model layer. A clone already listed, itself or
    // through an ancestor, is not added again.
    void bindImageCloneUuids(bool bind);

    Scene* scene = nullptr;
    std::vector<Mesh*> clones;
    std::vector<Mesh*> parents;
    std::vector<Mesh*> sources;
};

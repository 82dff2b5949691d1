#pragma once
// Cuts meshes: puts them on the scene's clipboard with the record of their
// 3D-model layers, takes them out of the scene and has the hub drop the
// layers' recorded uuids. Undo puts the meshes back, empties the clipboard
// (its layer record stays) and restores each layer with its recorded uuid.
// The meshes stay allocated: a later paste clones them.

#include "workspace/commands/Command.h"
#include "workspace/commands/SceneRemoval.h"

#include <map>
#include <string>
#include <vector>

class Mesh;
class Scene;

class CutCommand : public Command
{
public:
    CutCommand(Scene* scene, const std::vector<Mesh*>& meshes);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    std::vector<Mesh*> meshes;
    std::vector<MeshPlacement> placements;
    // Filled by the facade: the layers' names, one uuid of each layer's list
    // (its first) and one colour each.
    ModelLayerNames layerNames;
    std::map<int, std::string> layerUuids;
    ModelLayerColours layerColours;
};

#pragma once
// Deletes meshes from the scene: takes each out of its parent or layer and
// out of every mesh group, and tells the hub which 3D-model layers lose
// which uuids. Undo puts every mesh back where it was, appends it to the
// groups it left and restores each affected layer with its own former uuid
// list. The meshes stay allocated while the command holds them.

#include "workspace/commands/Command.h"
#include "workspace/commands/SceneRemoval.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Mesh;
class Scene;

class DeleteCommand : public Command
{
public:
    DeleteCommand(Scene* scene, const std::vector<Mesh*>& meshes);

    void redo() override;
    void undo() override;

    Scene* scene = nullptr;
    // In selection order, layer nodes after the models they hold.
    std::vector<Mesh*> meshes;
    // One per mesh, rebuilt by each redo.
    std::vector<MeshPlacement> placements;
    // (group index, mesh) for every group a mesh was taken out of.
    std::vector<std::pair<int, Mesh*>> groupMemberships;
    // The 3D-model layers the deletion touches, filled by the facade: names,
    // one colour each in id order, and each layer's uuid list as it was.
    ModelLayerNames layerNames;
    ModelLayerColours layerColours;
    std::map<int, std::vector<std::string>> layerUuidLists;
    // The meshes' uuids, then those of model nodes the deletion emptied.
    std::vector<std::string> deletedUuids;
};

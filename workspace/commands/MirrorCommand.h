#pragma once
// A mirror of the selection, in place or as mirrored copies. The matrices
// are world matrices, one per mesh, before and after, computed by the
// facade; the command applies them as they are. Copies are made by the
// first redo: a model gets a model layer of its own through the hub's
// mirrored-mesh signal, parts of one STEP model share one emptied clone of
// that model as their node and layer, drawings join the current drawing
// layer. Undo hides and detaches the copies and takes their layers out of
// the project's model list; redo puts the same objects back.

#include "workspace/commands/Command.h"

#include <glm/mat4x4.hpp>

#include <vector>

class Graphics;
class Mesh;
class Scene;

class MirrorCommand : public Command
{
public:
    MirrorCommand(Scene* scene, std::vector<Mesh*> meshes,
                  const std::vector<glm::mat4>& oldMatrices,
                  const std::vector<glm::mat4>& newMatrices, bool createCopy,
                  bool aboutObjectCentre);
    // Destroys the layers that its undo holds out of the project's list;
    // never a mesh.
    ~MirrorCommand() override;

    void redo() override;
    void undo() override;

    // Remembers the model layer with this id and its position in the
    // project's list; a negative id or an unknown one is passed over.
    void recordCreatedModelLayer(int id);
    // Puts remembered layers that are missing back at their positions (at
    // the end when the list has become shorter).
    void restoreCreatedModelLayers();

    Scene* scene = nullptr;
    std::vector<Mesh*> meshes;
    std::vector<glm::mat4> oldMatrices;
    std::vector<glm::mat4> newMatrices;
    bool createCopy = false;
    bool aboutObjectCentre = false;
    std::vector<Mesh*> created;
    std::vector<Graphics*> createdLayers;
    std::vector<int> createdLayerPositions;

private:
    void mirrorInPlace();
    void makeCopies();
    void reattachCopies();
    // Whether undo took the recorded layers out of the project's list.
    bool layersDetached = false;
};

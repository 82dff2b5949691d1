/*
 * Creates a primitive model together with its layer, and later detaches and reattaches the two as
 * a unit. The first redo records the primitive, the layer node above it and that node's parent;
 * undo and later redos work from these pointers. The layer object changes owner on the way: the
 * project's list holds it while the model exists, the command while it is undone.
 */
#include "workspace/commands/CreatModelCommand.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/commands/CreationNodes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {

constexpr int kCreatedPrimitiveSegments = 36;

QList<Graphics*>& createdModelLayers()
{
    return ProjectManager::getInstance().getProjectInfo().lst3DModels;
}

// Lays the mesh on its side: a quarter turn about Y after its own matrix.
void turnOnSide(Mesh* mesh)
{
    // glm multiplies the turn in from the right, so the mesh turns about its own Y axis and its
    // translation stays as it was, while its local Z direction now points along its former X.
    mesh->setTransform(glm::rotate(mesh->localMatrix, glm::radians(90.0f), glm::vec3(0, 1, 0)),
                       true);
}

bool isChildOf(const Mesh* node, const Mesh* parent)
{
    return std::find(parent->children.begin(), parent->children.end(), node) !=
           parent->children.end();
}

} // namespace

CreatModelCommand::CreatModelCommand(Scene* scene, int kind, float x, float y, float z,
                                     const glm::vec3& position, bool turned)
    : scene(scene), kind(kind), cube(x, y, z), position(position), turned(turned)
{
}

CreatModelCommand::CreatModelCommand(Scene* scene, int kind, float diameter, float height,
                                     const glm::vec3& position, bool turned)
    : scene(scene), kind(kind), cylinderDiameter(diameter), cylinderHeight(height),
      position(position), turned(turned)
{
}

CreatModelCommand::CreatModelCommand(Scene* scene, int kind, const glm::vec3& position,
                                     float height, float firstDiameter, float secondDiameter,
                                     bool turned)
    : scene(scene), kind(kind), coneHeight(height), coneFirstDiameter(firstDiameter),
      coneSecondDiameter(secondDiameter), position(position), turned(turned)
{
}

CreatModelCommand::~CreatModelCommand()
{
    // Set only between an undo that found the layer and the next redo; otherwise it is null and
    // the delete does nothing.
    delete detachedLayer;
}

void CreatModelCommand::redo()
{
    if (!scene)
        return;
    if (primitive) {
        // The node comes back even when undo found no layer listing it, so
        // that a redo never loses the model.
        if (!layerNode || !layerNodeParent)
            return;
        scene->unretire(layerNode);
        // The check keeps the node from being listed twice under its parent.
        if (!isChildOf(layerNode, layerNodeParent))
            layerNodeParent->add(layerNode);
        primitive->updateBoundingBox();
        if (!detachedLayer)
            return;
        QList<Graphics*>& layers = createdModelLayers();
        // The old index is used only if it still fits: a layer taken from place 3 goes to the end
        // when the list now holds 2 entries, while place 0 stays 0.
        const int at = layerIndex >= 0 && layerIndex <= layers.size() ? layerIndex : layers.size();
        layers.insert(at, detachedLayer);
        // Ownership is back with the project's list; keeping the pointer would make the destructor
        // delete a listed layer and the next undo return early.
        detachedLayer = nullptr;
        creation::notifyModelLayersChanged();
        return;
    }

    Mesh* mesh = nullptr;
    switch (kind) {
    case 0:
        mesh = scene->addMeshCube(position, cube.x, cube.y, cube.z);
        Sigs::get()->sigModelCreated(mesh);
        break;
    case 1:
        mesh = scene->addMeshCylinder(position, cylinderDiameter / 2.0f, cylinderDiameter / 2.0f,
                                      cylinderHeight, kCreatedPrimitiveSegments, 1);
        if (turned)
            turnOnSide(mesh);
        Sigs::get()->sigModelCreated(mesh);
        break;
    case 2:
        // The second diameter is the bottom one: the exchange in the
        // placement callback and this one cancel out.
        mesh = scene->addMeshCylinder(position, coneSecondDiameter / 2.0f, coneFirstDiameter / 2.0f,
                                      coneHeight, kCreatedPrimitiveSegments, 1);
        Sigs::get()->sigModelCreated(mesh);
        if (turned)
            turnOnSide(mesh);
        break;
    default:
        return;
    }
    if (!mesh)
        return;
    mesh->setColor(scene->modelLayerColor, true);
    // Looked up only after the model-created signal, because its handler is what makes the new
    // layer node the current one.
    if (Mesh* node = creation::currentModelLayerNode(scene))
        node->add(mesh);
    mesh->updateBoundingBox();
    primitive = mesh;
    // Read back from the mesh's actual parent, so undo acts on the node that really holds the
    // primitive.
    layerNode = mesh->parent;
    layerNodeParent = layerNode ? layerNode->parent : nullptr;
}

void CreatModelCommand::undo()
{
    // A held layer means the command is already undone; a second pass would overwrite that pointer
    // and lose the layer.
    if (!scene || !primitive || !layerNode || detachedLayer)
        return;
    // If the layer node has since left its remembered parent, undo changes nothing, neither the
    // project's list nor the scene.
    if (layerNodeParent && !isChildOf(layerNode, layerNodeParent))
        return;
    QList<Graphics*>& layers = createdModelLayers();
    for (int i = 0; i < layers.size(); ++i) {
        Graphics* layer = layers[i];
        if (!layer)
            continue;
        // The project layer is recognised by the uuid of the layer node, not by that of the
        // primitive. When no layer lists it, the node is still retired below and nothing is held
        // for redo.
        const std::vector<std::string> uuids = layer->getMeshesUuidList();
        if (std::find(uuids.begin(), uuids.end(), layerNode->uuid) == uuids.end())
            continue;
        layerIndex = i;
        detachedLayer = layer;
        layers.removeAt(i);
        break;
    }
    // Retired: the scene destroys the model once no redo can bring it back.
    scene->retire(layerNode);
    creation::notifyModelLayersChanged();
}

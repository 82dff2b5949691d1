/*
 * Looks up the nodes that new meshes are attached to and converts between local and world
 * matrices. The lookups go by the ids stored in the scene, so they follow a change of the current
 * layer or coordinate system.
 */
#include "workspace/commands/CreationNodes.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <vector>

namespace creation {

Mesh* activeCoordinateNode(Scene* scene)
{
    return scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
}

Mesh* currentLayerNode(Scene* scene)
{
    return scene && !scene->activeLayerId.empty() ? scene->getMeshById(scene->activeLayerId)
                                                  : nullptr;
}

Mesh* currentModelLayerNode(Scene* scene)
{
    return scene && !scene->modelLayerId.empty() ? scene->getMeshById(scene->modelLayerId)
                                                 : nullptr;
}

glm::mat4 worldMatrixOf(const Mesh* mesh)
{
    glm::mat4 world(1.0f);
    // Each parent is multiplied in from the left: for a mesh M under P under G the result is G * P
    // * M. A null mesh gives the identity.
    for (const Mesh* node = mesh; node; node = node->parent)
        world = node->localMatrix * world;
    return world;
}

void setWorldMatrix(Mesh* mesh, const glm::mat4& world)
{
    if (!mesh)
        return;
    // The parent's cached world matrix turns the world matrix into a local
    // one: bring the ancestors in step first, from the top down.
    std::vector<Mesh*> ancestors;
    for (Mesh* up = mesh->parent; up; up = up->parent)
        ancestors.push_back(up);
    // The list was gathered from the mesh upwards, so it is walked backwards: a node's world
    // matrix depends on its parent's being current.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        (*it)->syncTransform();
    mesh->setTransform(world, true);
    mesh->traverse([](Mesh* node) { node->syncTransform(); });
    mesh->markBoundsDirty();
}

bool isStepModelWithFaceData(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::StepModel &&
           (mesh->childPick || mesh->stepFaceCount > 0);
}

void notifyModelLayersChanged()
{
    Sigs::get()->sigProjectObjectsChanged();
}

} // namespace creation

// Moving or copying meshes under other nodes with their world placement
// kept, wrapping meshes into a node, and coordinate-system membership.

#include "scene/Scene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshCopy.h"

#include <glm/matrix.hpp>

namespace {

// The mesh keeps its world placement under its new parent.
void reparent(Mesh* mesh, Mesh* target)
{
    mesh->localMatrix = glm::inverse(target->worldMatrix) * mesh->worldMatrix;
    target->add(mesh);
}

bool isSelfOrAncestorOf(const Mesh* mesh, const Mesh* node)
{
    for (const Mesh* up = node; up; up = up->parent)
        if (up == mesh)
            return true;
    return false;
}

} // namespace

bool Scene::moveMeshToCoordinate(const std::string& meshId, const std::string& targetId, bool move)
{
    Mesh* mesh = getMeshById(meshId);
    Mesh* target = getMeshById(targetId);
    if (!mesh || !target)
        return false;
    if (!move) {
        reparent(copyMeshOwningClones(*mesh), target);
        return true;
    }
    // Under itself or its own subtree the tree would become a cycle.
    if (isSelfOrAncestorOf(mesh, target))
        return false;
    // Out of its parent, or out of its layer when it is a top-level mesh,
    // so that exactly one owner holds it.
    remove(mesh);
    reparent(mesh, target);
    return true;
}

bool Scene::moveMeshToLayer(const std::string& meshId, const std::string& layerId, bool move)
{
    Mesh* mesh = getMeshById(meshId);
    if (!mesh)
        return false;
    Mesh* layerNode = getMeshById(layerId);
    if (!layerNode) {
        // A new layer node needs an active system to hang in; without one the
        // mesh would leave the scene.
        if (!getCoordinateById(currentCoordinateId))
            return false;
        layerNode = new Mesh(std::string(), nullptr, MeshType::Model);
        if (!layerId.empty())
            layerNode->name = layerId;
        addToCoordinate(layerNode);
    }
    if (!move) {
        reparent(copyMeshOwningClones(*mesh), layerNode);
        return true;
    }
    if (isSelfOrAncestorOf(mesh, layerNode))
        return false;
    remove(mesh);
    reparent(mesh, layerNode);
    return true;
}

Mesh* Scene::addToCoordinate(const std::string& name, const std::vector<Mesh*>& meshes,
                             const glm::mat4& matrix)
{
    if (name.empty() || meshes.empty())
        return nullptr;
    AxisNodeMesh* active = getCoordinateById(currentCoordinateId);
    if (!active)
        return nullptr;
    auto* node = new Mesh(name, nullptr, MeshType::Model);
    for (Mesh* mesh : meshes)
        if (mesh)
            node->add(mesh);
    node->applyTransform(matrix, false, true);
    active->add(node);
    return node;
}

AxisNodeMesh* Scene::getCoordinateBelongTo(Mesh* mesh)
{
    if (!mesh)
        return nullptr;
    for (Mesh* up = mesh->parent; up; up = up->parent)
        if (auto* node = dynamic_cast<AxisNodeMesh*>(up))
            return node;
    return nullptr;
}

glm::mat4 Scene::getTransformRelativeToCoord(Mesh* mesh, Mesh* coordinate)
{
    if (!mesh)
        return glm::mat4(1.0f);
    if (!coordinate)
        coordinate = getCoordinateById(currentCoordinateId);
    // Without a frame the world placement is the only one there is.
    if (!coordinate)
        return mesh->worldMatrix;
    return glm::inverse(coordinate->worldMatrix) * mesh->worldMatrix;
}

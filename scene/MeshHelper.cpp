/*
 * Builds the wireframe box that Mesh::addBoundingMesh attaches to a mesh, and refits it when
 * Mesh::updateBoundingBox has measured new bounds.
 */
#include "scene/MeshHelper.h"

#include "scene/CubeLineGeometry.h"
#include "scene/Mesh.h"

#include "render/core/MeshLineMaterial.h"

Mesh* MeshHelper::createBoundingBoxCube(glm::vec3 a, glm::vec3 b, glm::vec3 colour)
{
    auto* node = new Mesh(std::string(), nullptr, MeshType::Model);
    // updateMeshCubePt refuses every other kind, so without this the box would never be refitted.
    node->kind = MeshType::BoundingBox;
    node->setGeometry(new CubeLineGeometry(a, b));
    node->material = new MeshLineMaterial(colour, 2.0f);
    return node;
}

void MeshHelper::updateMeshCubePt(Mesh* mesh, glm::vec3 a, glm::vec3 b)
{
    if (!mesh || mesh->kind != MeshType::BoundingBox)
        return;
    if (auto* box = dynamic_cast<CubeLineGeometry*>(mesh->geometry.get()))
        box->changeTo(a, b);
}

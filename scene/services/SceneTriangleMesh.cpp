/*
 * Converts both ways between scene nodes and plain indexed triangles. Collecting walks each
 * selected subtree and feeds its triangles, with their world matrix, into one shared welder, so
 * corners also merge across meshes. Creating checks the record first, then builds geometry and
 * material and hands both to a new node.
 */
#include "scene/services/SceneTriangleMesh.h"

#include "geometry/TriangleMeshWelder.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/MeshBasicMaterial.h"

#include <memory>

namespace Utility::GeometryHelper {

namespace {

// The product of the local matrices up the parent chain.
glm::mat4 worldOf(const Mesh* node)
{
    // Each parent matrix multiplies from the left, so the node's own transform applies first and
    // the root's last. It reads the local matrices, not the stored worldMatrix.
    glm::mat4 world = node->localMatrix;
    for (const Mesh* up = node->parent; up; up = up->parent)
        world = up->localMatrix * world;
    return world;
}

} // namespace

TriangleMesh CollectSelectedWorldTriangleMesh(Scene* scene)
{
    if (!scene)
        return {};
    TriangleMeshWelder welder;
    for (Mesh* selected : scene->selectedMeshes) {
        if (!selected)
            continue;
        selected->traverse([&](Mesh* node) {
            if (!node || !node->geometry || node->geometry->drawMode != Geometry::kTriangles)
                return;
            const Geometry& g = *node->geometry;
            if (g.position.data.size() < 3)
                return;
            welder.addTriangles(g.position.data, g.indices.data, worldOf(node));
        });
    }
    return welder.takeMesh();
}

Mesh* CreateTriangleMesh(const TriangleMesh& mesh, const glm::vec3& color, const std::string& name)
{
    // The index check must precede the normals, which are computed through those indices.
    if (mesh.vertices.empty() || mesh.triangles.empty() || !indicesInRange(mesh))
        return nullptr;
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size() * 3);
    for (const glm::uvec3& t : mesh.triangles)
        indices.insert(indices.end(), {t.x, t.y, t.z});

    // Held by a unique_ptr so that it is freed if a later step throws before the node takes it.
    auto geometry = std::make_unique<Geometry>();
    geometry->drawMode = Geometry::kTriangles;
    geometry->position.setData(mesh.vertices);
    geometry->normal.setData(areaWeightedNormals(mesh));
    geometry->uv.setData(std::vector<glm::vec2>(mesh.vertices.size(), glm::vec2(0.0f)));
    geometry->indices.setData(indices);
    auto material = std::make_unique<MeshBasicMaterial>(color, std::string());
    Geometry* g = geometry.release();
    auto* node = new Mesh(g, material.release(), MeshType::Model);
    node->name = name;
    return node;
}

} // namespace Utility::GeometryHelper

/*
 * Turns a ring into a named line mesh, and reads from the scene's grid the heights at which such
 * meshes can be placed. floorGridHeight picks from the pair that floorGridRange returns.
 */
#include "toolpath/engine/ContourMeshes.h"

#include "scene/AxisGeometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/Material.h"

namespace MeshContours {

Mesh* makeLineMesh(const Ring2& ring, float z, const glm::vec3& colour, Material* material,
                   const std::string& name)
{
    AxisGeometry* geometry = nullptr;
    try {
        geometry = new AxisGeometry(ringSegments(ring, z), colour);
        geometry->updateVBO();
    } catch (...) {
        // The material belongs to this function from the call on, so it is freed on failure too.
        // `geometry` is still null if its constructor threw, and deleting null does nothing.
        delete geometry;
        delete material;
        throw;
    }
    auto* mesh = new Mesh(geometry, material, MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    mesh->name = name;
    return mesh;
}

std::optional<std::pair<double, double>> floorGridRange(Scene& scene, const glm::mat4& toCoordinate)
{
    Mesh* grid = scene.getMeshByName("grid");
    if (!grid)
        return std::nullopt;
    const glm::AABB box = grid->getWorldBounds();
    const glm::vec4 lo = toCoordinate * glm::vec4(box.min, 1.0f);
    const glm::vec4 hi = toCoordinate * glm::vec4(box.max, 1.0f);
    return std::make_pair(static_cast<double>(lo.z), static_cast<double>(hi.z));
}

double floorGridHeight(Scene& scene, const std::pair<double, double>& range, bool top)
{
    AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId);
    const bool backSide = node && node->isOnBackSide();
    // The pair follows the box corners and is not sorted. A system turned 180 degrees about x
    // makes heights 0 and 2 into 0 and -2, so there the first is the upper one.
    return top != backSide ? range.second : range.first;
}

} // namespace MeshContours

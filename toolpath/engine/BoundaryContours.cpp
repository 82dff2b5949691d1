// Boundary-edge contours: the boundary loops of the surfaces facing up (or,
// for a mesh with none, facing down), united in the active coordinate
// system's XY plane.

#include "toolpath/engine/PathGenerator.h"

#include "toolpath/engine/ContourMeshes.h"
#include "toolpath/engine/ContourSources.h"
#include "toolpath/engine/FacingLoops.h"
#include "toolpath/engine/FacingRings.h"

#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/GCodeMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"

namespace {

using MeshContours::Ring2;

// The loops of every mesh (facing up, else facing down), united.
std::vector<Ring2> unitedBoundaryLoops(PathGenerator& generator, const std::vector<Mesh*>& meshes)
{
    // The box is only handed along from mesh to mesh; nothing here reads it after the loop.
    glm::AABB box;
    std::vector<Ring2> rings;
    // The rings of all meshes are gathered before the union, so that outlines of different meshes
    // which overlap merge into one instead of being drawn across each other.
    for (Mesh* mesh : meshes) {
        MeshContours::appendUpOrDownFacingRings(generator, mesh, box, rings);
    }
    return MeshContours::uniteOutlines(rings);
}

} // namespace

// The returned list is empty on every path. The meshes made here are handed to the active
// coordinate system's node, one per united ring, and are reached through it.
std::vector<Mesh*> PathGenerator::generateContour2DByBoundaryMesh(const std::vector<Mesh*>& meshes,
                                                                  const glm::vec3& colour)
{
    AxisNodeMesh* node = scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (!node)
        return {};
    const std::vector<Ring2> rings = unitedBoundaryLoops(*this, meshes);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const std::vector<glm::vec3> vertices = MeshContours::ringSegments(rings[i], 0.0f);
        // The geometry gets one colour per vertex, so the colour list is made as long as the
        // vertex list, two entries per ring edge.
        auto* geometry =
            new GCodeGeometry(vertices, std::vector<glm::vec3>(vertices.size(), colour));
        geometry->updateVBO();
        auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
        // The constructor is given Model and the kind is then set to Toolpath, so code that sorts
        // meshes by kind sees a path.
        mesh->kind = MeshType::Toolpath;
        mesh->name = "debug_path" + std::to_string(i);
        node->add(mesh);
    }
    return {};
}

// Every early return comes before the first mesh is made, so a missing scene, coordinate system or
// grid leaves the scene unchanged. Unlike the function above, this one returns the meshes it has
// added.
std::vector<Mesh*>
PathGenerator::generateContour2DByBoundaryMesh_Coordinate(const std::vector<Mesh*>& meshes,
                                                          const glm::vec3& colour, bool top)
{
    if (!scene)
        return {};
    const std::optional<glm::mat4> toCoordinate = MeshContours::activeCoordinateInverse(scene);
    if (!toCoordinate)
        return {};
    const auto range = MeshContours::floorGridRange(*scene, *toCoordinate);
    if (!range)
        return {};
    const std::vector<Ring2> rings = unitedBoundaryLoops(*this, meshes);
    // One height serves all rings; `top` picks which end of the grid's range is used.
    const float z = static_cast<float>(MeshContours::floorGridHeight(*scene, *range, top));
    std::vector<Mesh*> created;
    for (const Ring2& ring : rings) {
        // Each ring needs a material of its own, because makeLineMesh takes the one it is given.
        // The number in the name is the count made so far, so the first is project_contour0.
        Mesh* mesh = MeshContours::makeLineMesh(
            ring, z, colour, new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string()),
            "project_contour" + std::to_string(created.size()));
        created.push_back(mesh);
        scene->addToCoordinate(mesh);
    }
    return created;
}

std::vector<std::vector<glm::dvec3>>
PathGenerator::getPositiveTriangleBoundaryPoints(Mesh* mesh, glm::AABB& box,
                                                 const glm::vec3& direction, bool toCoordinate)
{
    if (!toCoordinate)
        return MeshContours::facingBoundaryLoops(mesh, box, direction, nullptr);
    // Without an active coordinate system the world frame stands in for it.
    const glm::mat4 inverse =
        MeshContours::activeCoordinateInverse(scene).value_or(glm::mat4(1.0f));
    // The matrix is a local, so its address holds only for the length of this call.
    return MeshContours::facingBoundaryLoops(mesh, box, direction, &inverse);
}

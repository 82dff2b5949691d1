// PathGenerator's readers of mesh outlines and triangles, and the meshes of
// the first offset rings.
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/MeshOutlines.h"
#include "toolpath/engine/PathGenerator.h"

#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

#include <stdexcept>

using namespace OffsetEngine;

// The returned meshes are allocated here and not added to the scene, so the caller owns them.
// genFirstClinestoMeshes keeps them in firstRingMeshes, and genFirstClinestotempMeshes deletes
// them later.
std::vector<Mesh*>
OffsetEngine::firstRingLineMeshes(Scene& scene, const std::vector<std::vector<glm::dvec2>>& rings)
{
    std::vector<Mesh*> meshes;
    for (const std::vector<glm::dvec2>& ring : rings) {
        // An empty ring gives no mesh, so the result can be shorter than the list of rings and its
        // indexes need not match.
        if (ring.empty())
            continue;
        auto* geometry = new AxisGeometry(ringSegmentPairs(ring), glm::vec3(1.0f, 0.0f, 0.0f));
        auto* material = new MeshBasicMaterial(glm::vec3(1.0f), "");
        auto* mesh = new Mesh(geometry, material, MeshType::Model);
        mesh->name = "tempmesh";
        mesh->kind = MeshType::Vector2D;
        // The ring's points are in the active system: draw them there.
        mesh->setTransform(activeCoordinateMatrix(scene) * mesh->worldMatrix, true);
        mesh->updateBoundingBox();
        meshes.push_back(mesh);
    }
    return meshes;
}

glm::mat4 PathGenerator::toActiveCoordinate() const
{
    // A missing scene throws instead of falling back to an identity matrix, so the outline and
    // triangle readers below throw as well.
    if (scene == nullptr)
        throw std::runtime_error("The path generator has no scene to read meshes in.");
    return glm::inverse(activeCoordinateMatrix(*scene));
}

glm::polygon PathGenerator::getLineClipper(Mesh* mesh, bool toCoordinate)
{
    // The shared bounds go in as they stand; getLinesClipper is the reader that starts them
    // afresh.
    return lastLineOutline(mesh, toActiveCoordinate(), toCoordinate, bounds);
}

void PathGenerator::getLinesClipper(const std::vector<Mesh*>& meshes)
{
    polygons.clear();
    bounds = glm::AABB();
    // The matrix is taken once for the whole list, after the old polygons and bounds have been
    // dropped.
    const glm::mat4 toActive = toActiveCoordinate();
    for (Mesh* mesh : meshes)
        collectOutlines(mesh, toActive, polygons, bounds);
}

std::vector<glm::dvec2> PathGenerator::getTrianglesClipper(Mesh* mesh, bool toCoordinate)
{
    // This variant has no box to report, so the one the shared reader asks for is thrown away.
    glm::AABB unused;
    return meshTriangles(mesh, toActiveCoordinate(), toCoordinate, TriangleFilter::Indices, unused);
}

std::vector<glm::dvec2> PathGenerator::getTrianglesClipperPositive(Mesh* mesh, glm::AABB& box,
                                                                   bool toCoordinate)
{
    return meshTriangles(mesh, toActiveCoordinate(), toCoordinate, TriangleFilter::SelectedFaces,
                         box);
}

std::vector<glm::dvec2> PathGenerator::getTrianglesClipperPositiveVisibleModel(Mesh* mesh,
                                                                               glm::AABB& box)
{
    return meshTriangles(mesh, toActiveCoordinate(), true, TriangleFilter::Visible, box);
}

void PathGenerator::genFirstClinestoMeshes()
{
    if (!pathHelper)
        return;
    // Meshes are appended, so firstRingMeshes gathers the rings of successive groups until the
    // next tool takes them. The helper's firstClines are only read here; ProcessOffset empties
    // them between tools.
    for (Mesh* mesh : firstRingLineMeshes(*scene, pathHelper->firstClines))
        firstRingMeshes.push_back(mesh);
}

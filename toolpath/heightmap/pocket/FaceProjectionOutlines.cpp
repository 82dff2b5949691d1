// Selected faces seen from above as "tempMeshFaceContour_" line meshes for
// the contour and chamfer operations: the floor polygons of the faces (in
// the scene, under the active coordinate system) and the outlines of what
// stands on that floor (handed to the caller only).
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/ChamferLowerEdge.h"
#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Line3DGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/PreviewPolyline.h"

namespace {

Mesh* faceContourMesh(const std::vector<glm::vec3>& segments)
{
    const glm::vec3 colour = OffsetEngine::colorHexToVec3("#FF00D9");
    // The line geometry takes no empty list: an empty contour is a bare line
    // geometry without points.
    Geometry* geometry = nullptr;
    if (segments.empty()) {
        geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
    } else {
        geometry = new Line3DGeometry(segments);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(colour, ""), MeshType::Vector2D);
    mesh->kind = MeshType::Vector2D;
    mesh->name = "tempMeshFaceContour_" + mesh->uuid;
    return mesh;
}

// Floor contours of the first `limit` floor polygons (all for -1), then the
// contours of the meshes standing on the floor.
std::vector<Mesh*> projectFaces(Pocket3DGenerator& gen, Scene* scene,
                                const std::vector<Mesh*>& meshes, Mesh* floorMesh, bool firstOnly)
{
    std::vector<Mesh*> result;
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        gen.getSelectedMeshesPolygon({floorMesh}, box, false, false);
    gen.floorMinZ = box.min.z;
    if (floors.empty())
        return result;
    for (const glm::polygon& floor : floors) {
        Mesh* mesh = faceContourMesh(PocketFrame::liftedSegments(floor.points, gen.floorMinZ));
        result.push_back(mesh);
        if (scene != nullptr)
            OffsetEngine::addToActiveCoordinate(*scene, mesh);
        if (firstOnly)
            break;
    }
    for (const glm::polygon& standing : gen.getSelectedMeshesUptoPolygon(meshes, box))
        result.push_back(
            faceContourMesh(PocketFrame::liftedSegments(standing.points, gen.floorMinZ)));
    return result;
}

} // namespace

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonList_AllYK(std::vector<Mesh*> meshes,
                                                                     Mesh* floorMesh)
{
    return projectFaces(*this, scene, meshes, floorMesh, false);
}

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonList_OutYK(std::vector<Mesh*> meshes,
                                                                     Mesh* floorMesh)
{
    return projectFaces(*this, scene, meshes, floorMesh, true);
}

Mesh* Pocket3DGenerator::getMeshesFromPolygonList_AllYK_Chamfer3D(Mesh* floorMesh)
{
    if (floorMesh == nullptr)
        return faceContourMesh({});
    glm::AABB box;
    chamferWidth = 0.0f;
    const std::vector<glm::vec3> chain = PocketFrame::chamferLowerEdge(
        *floorMesh, PocketFrame::worldToFrame(scene), box, &chamferWidth);
    if (!box.isEmpty())
        floorMinZ = box.min.z; // a world height
    std::vector<glm::vec3> segments;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        segments.push_back(chain[i]);
        segments.push_back(chain[i + 1]);
    }
    Mesh* line = faceContourMesh(segments);
    // The points are in the active frame; the line's own matrix puts them
    // in the world, so readers that take it to the frame get them once.
    line->setTransform(PocketFrame::frameToWorld(scene), false);
    return line;
}

void debugRenderCLinesToScene(Scene* scene, const std::vector<std::vector<glm::dvec2>>& contours,
                              const glm::vec3& colour, const std::string& name, float z)
{
    if (scene == nullptr)
        return;
    std::vector<glm::vec3> segments;
    for (const std::vector<glm::dvec2>& contour : contours) {
        if (contour.size() < 2)
            continue;
        const std::vector<glm::vec3> ring = PocketFrame::liftedSegments(contour, z);
        segments.insert(segments.end(), ring.begin(), ring.end());
    }
    if (segments.empty())
        return;
    auto* mesh =
        new Mesh(new Line3DGeometry(segments), new MeshBasicMaterial(colour, ""), MeshType::Model);
    mesh->name = name;
    mesh->kind = MeshType::Model;
    OffsetEngine::addToActiveCoordinate(*scene, mesh);
}

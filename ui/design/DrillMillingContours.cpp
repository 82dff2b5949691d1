/*
 * Decides whether a 3D contour operation is to follow the outlines of chosen holes, and turns such
 * outlines into line meshes. Each outline's corners are expanded into point pairs, wrapped in a
 * mesh and attached under the scene's active coordinate system.
 */
#include "ui/design/DrillMillingContours.h"

#include "model/Contour3DPath.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Line3DGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

namespace DrillMillingContours {

bool wanted(const Contour3DPath& path)
{
    // The contour list has to be empty, so once contours are stored on the path the answer is
    // false.
    return path.getContourMeshList().empty() && path.getChooseType() == 1 && path.isShowStrategy2 &&
           !path.outerContourOnly && !path.getStepMeshFaceSelectionMap().empty();
}

std::vector<Mesh*> addToScene(Scene& scene, const std::vector<std::vector<glm::vec3>>& outlines)
{
    std::vector<Mesh*> meshes;
    for (const std::vector<glm::vec3>& corners : outlines) {
        std::vector<glm::vec3> segments;
        if (corners.size() >= 2)
            for (size_t i = 0; i < corners.size(); ++i) {
                // Corners A, B, C become the pairs AB, BC, CA through the modulo; a repeated
                // closing corner would add a segment of zero length.
                segments.push_back(corners[i]);
                segments.push_back(corners[(i + 1) % corners.size()]);
            }
        Geometry* geometry = nullptr;
        if (segments.empty()) {
            // The line geometry takes no empty list.
            geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
        } else {
            geometry = new Line3DGeometry(segments);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Vector2D);
        mesh->kind = MeshType::Vector2D;
        mesh->pickable = true;
        mesh->name = "drillMillingHoleContour_" + mesh->uuid;
        // Until the scene accepts the mesh it is owned here, hence the delete on refusal.
        if (!scene.addToCoordinate(mesh)) {
            delete mesh;
            return {};
        }
        mesh->updateBoundingBox();
        meshes.push_back(mesh);
    }
    return meshes;
}

} // namespace DrillMillingContours

// Automatic holding tabs: tab points on each outer outline, a triangle
// marker hung under the outline per tab, and one record per tab.

#include "workspace/Interaction.h"

#include "geometry/FramePoint.h"
#include "geometry/MathHelper.h"
#include "model/Contour2DPath.h"
#include "render/Application.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "toolpath/engine/AutoTabPlacement.h"
#include "toolpath/engine/PathGenerator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <functional>
#include <memory>

namespace {

using PointPlacer = std::function<std::vector<glm::vec3>(const std::vector<glm::vec3>&)>;

// Markers and records for the tab points of one outline (work frame).
// Returns without a tab when the outline or the active coordinate system is
// gone: the points would have no frame.
void placeTabs(Interaction& facade, Scene& scene, Mesh* outline, int shape, float width,
               float height, const PointPlacer& placer, QList<support>& supports)
{
    AxisNodeMesh* coordinate = scene.getCoordinateById(scene.currentCoordinateId);
    if (!coordinate || !outline || !outline->geometry)
        return;
    const glm::mat4 V = coordinate->worldMatrix;
    const glm::mat4 W = outline->worldMatrix;
    const glm::mat4 toWork = glm::inverse(V) * W;
    const glm::mat4 toLocal = glm::inverse(W) * V;
    outline->updateBoundingBox();
    const std::vector<glm::vec3>& local = outline->geometry->position.data;
    std::vector<glm::vec3> work;
    work.reserve(local.size());
    for (const glm::vec3& p : local)
        work.push_back(transformPoint(toWork, p));

    const std::string outlineId = outline->uuid;
    for (const glm::vec3& P : placer(work)) {
        // The nearest segment, looked up in the outline's own frame.
        const Utility::ClosetSegInfo nearest =
            Utility::MathHelper::getClosestSeg(local, transformPoint(toLocal, P));
        const glm::vec3 segStart = transformPoint(toWork, nearest.segStart);
        const glm::vec3 segEnd = transformPoint(toWork, nearest.segEnd);
        const glm::vec3 closest = transformPoint(toWork, nearest.closestPoint);
        const glm::vec3 along = segEnd - segStart;
        const glm::vec3 direction =
            glm::length(along) > 0.0f ? glm::normalize(along) : glm::vec3(0.0f);

        Mesh* carrier = scene.getMeshById(outlineId);
        if (!carrier)
            return;
        const glm::mat4 carrierWorld = carrier->worldMatrix;
        const glm::vec3 t = transformPoint(glm::inverse(carrierWorld) * V, P);
        std::unique_ptr<Mesh> marker(MeshHelper::creatTriangle(t, 0.5f * width));
        // The marker hangs under the outline: cancel the outline's scale so
        // every tab shows at its own size.
        glm::mat4 rotationScale = marker->localMatrix;
        rotationScale[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const glm::vec3 translation(marker->localMatrix[3]);
        marker->setTransform(glm::translate(glm::mat4(1.0f), translation) *
                                 facade.GetSxyzTransform(glm::inverse(carrierWorld)) *
                                 rotationScale,
                             true);
        if (shape != 0 && shape != 1)
            continue; // no record, and the marker is freed
        support tab;
        tab.shape = shape;
        tab.type = 0;
        tab.distancenum = 0.0;
        tab.length = width;
        tab.width = height;
        tab.position = t;
        tab.idmesh = marker->uuid;
        tab.mesh_uuid = outlineId;
        tab.lineseg_start = segStart;
        tab.lineseg_end = segEnd;
        tab.intersect_point = closest;
        tab.normal = direction;
        carrier->add(marker.release());
        supports.append(tab);
    }
}

} // namespace

glm::mat4 Interaction::GetSxyzTransform(glm::mat4 m)
{
    glm::mat4 scale(1.0f);
    for (int c = 0; c < 3; ++c)
        scale[c][c] = glm::length(glm::vec3(m[c][0], m[c][1], m[c][2]));
    return scale;
}

void Interaction::addSupportToMeshesAuto(int mode, std::vector<Mesh*> meshes, int shape, int layout,
                                         float distance, float count, float width, float height,
                                         QList<support>& supports)
{
    Application* app = getApp();
    if (mode != 1 || !(count > 0.001f) || !app)
        return;
    app->placementMode = Application::PlacementNone;
    app->graphicParameters[0] = width;
    app->graphicParameters[1] = height;
    Scene* scene = app->getScene();
    if (!scene || !app->pathGenerator)
        return;
    const PointPlacer placer = [&](const std::vector<glm::vec3>& lineList) {
        return AutoTabPlacement::tabPoints(lineList, layout, distance, count, width);
    };
    // Only each group's outer outline is tabbed; its holes are cut free.
    for (const std::vector<Mesh*>& group : app->pathGenerator->groupMeshesForOffset(meshes, true)) {
        if (!group.empty())
            placeTabs(*this, *scene, group.front(), shape, width, height, placer, supports);
    }
}

void Interaction::addSupportToMeshesAutoOLD(int mode, std::vector<Mesh*> meshes, int shape,
                                            int layout, float distance, float count, float width,
                                            float height, QList<support>& supports)
{
    Application* app = getApp();
    if (mode != 1 || !app)
        return;
    app->placementMode = Application::PlacementNone;
    app->graphicParameters[0] = width;
    app->graphicParameters[1] = height;
    Scene* scene = app->getScene();
    if (!scene)
        return;
    const PointPlacer placer = [&](const std::vector<glm::vec3>& lineList) {
        return AutoTabPlacement::olderTabPoints(lineList, layout, distance, count);
    };
    for (Mesh* mesh : meshes)
        placeTabs(*this, *scene, mesh, shape, width, height, placer, supports);
}

void Interaction::ensureContour2DDefaultSupports(Contour2DBasePath* path)
{
    if (!path)
        return;
    const Tab tab = path->getTab();
    if (tab.getSupportTabs() != 1 || !path->getSupportList().isEmpty())
        return;
    const std::vector<Mesh*> meshes = getPathSlectedMeshes(path->getSelectedMeshesUuid());
    if (meshes.empty())
        return;
    QList<support> supports = path->getSupportList();
    addSupportToMeshesAuto(
        1, meshes, tab.getTabsShape(), tab.getTabsLayout(),
        static_cast<float>(tab.getTabsDistance()), static_cast<float>(tab.tabsAutoNums),
        static_cast<float>(tab.getTabsWidth()), static_cast<float>(tab.getTabsHeight()), supports);
    path->setSupportList(supports);
    if (!supports.isEmpty())
        showOrhideSupportMeshes(supports, false);
}

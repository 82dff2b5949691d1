// Automatic holding tabs: tab points on each outer outline, a triangle
// marker hung under the outline per tab, and one record per tab.

#include "workspace/Interaction.h"

#include "workspace/TabMarkers.h"

#include "geometry/FramePoint.h"
#include "geometry/MathHelper.h"
#include "model/Contour2DPath.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/AutoTabPlacement.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Application.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <functional>
#include <memory>

namespace {

using PointPlacer = std::function<std::vector<glm::vec3>(const std::vector<glm::vec3>&)>;

// Markers and records for the tab points of one outline (work frame).
// Returns without a tab when the outline or the active coordinate system is
// gone: the points would have no frame.
void placeTabs(Scene& scene, Mesh* outline, int shape, float width, float height,
               const PointPlacer& placer, QList<support>& supports)
{
    AxisNodeMesh* coordinate = scene.getCoordinateById(scene.currentCoordinateId);
    if (!coordinate || !outline || !outline->geometry)
        return;
    const glm::mat4 V = coordinate->worldMatrix;
    const glm::mat4 W = outline->worldMatrix;
    // V takes work-frame points to world and W takes outline points to world, so this product goes
    // from the outline through world into the work frame, and toLocal is its exact reverse. With
    // the system moved 10 along x and the outline moved 25, local x 0 becomes work x 15.
    const glm::mat4 toWork = glm::inverse(V) * W;
    const glm::mat4 toLocal = glm::inverse(W) * V;
    outline->updateBoundingBox();
    const std::vector<glm::vec3>& local = outline->geometry->position.data;
    std::vector<glm::vec3> work;
    work.reserve(local.size());
    for (const glm::vec3& p : local)
        work.push_back(transformPoint(toWork, p));

    const std::string outlineId = outline->uuid;
    // The placer gets work-frame points, so spacing and tab width are measured in that frame and
    // not in the outline's own scale.
    for (const glm::vec3& P : placer(work)) {
        // The nearest segment, looked up in the outline's own frame.
        const Utility::ClosetSegInfo nearest =
            Utility::MathHelper::getClosestSeg(local, transformPoint(toLocal, P));
        // The segment was found in the outline's frame and goes back to the work frame here, so
        // that the record's seat holds points in the same frame as P.
        const glm::vec3 segStart = transformPoint(toWork, nearest.segStart);
        const glm::vec3 segEnd = transformPoint(toWork, nearest.segEnd);
        const glm::vec3 closest = transformPoint(toWork, nearest.closestPoint);
        const glm::vec3 along = segEnd - segStart;
        // A segment of zero length has no direction, and normalizing it would divide by zero and
        // put NaN in the record; it gets a zero vector instead.
        const glm::vec3 direction =
            glm::length(along) > 0.0f ? glm::normalize(along) : glm::vec3(0.0f);

        // The outline is looked up again by uuid for each tab. If it is no longer found the loop
        // ends, and the tabs already appended stay in supports.
        Mesh* carrier = scene.getMeshById(outlineId);
        if (!carrier)
            return;
        const glm::mat4 carrierWorld = carrier->worldMatrix;
        // The marker becomes a child of the carrier, so its position has to be in the carrier's
        // own frame: from work to world by V, then into the carrier by its inverse.
        const glm::vec3 t = transformPoint(glm::inverse(carrierWorld) * V, P);
        std::unique_ptr<Mesh> marker = tabmarkers::newMarker(t, width, carrierWorld);
        if (shape != 0 && shape != 1)
            continue; // no record, and the marker is freed
        const Utility::ClosetSegInfo seat{outlineId, segStart, segEnd, closest, direction};
        const support tab = tabmarkers::record(shape, width, height, t, marker->uuid, seat);
        // The record is made before this line because it reads marker->uuid, and release() leaves
        // marker null. From here on the carrier holds the raw pointer.
        carrier->add(marker.release());
        supports.append(tab);
    }
}

} // namespace

glm::mat4 Interaction::GetSxyzTransform(glm::mat4 m)
{
    return tabmarkers::columnScale(m);
}

void Interaction::addSupportToMeshesAuto(int mode, std::vector<Mesh*> meshes, int shape, int layout,
                                         float distance, float count, float width, float height,
                                         QList<support>& supports)
{
    Application* app = getApp();
    // Writing the test as !(count > 0.001f) also turns away a NaN count, which count <= 0.001f
    // would let through.
    if (mode != 1 || !(count > 0.001f) || !app)
        return;
    // The placement mode and the two sizes are set before the scene is checked, so they change
    // even when the call then places no tab.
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
        // front() on an empty group would be undefined, hence the test.
        if (!group.empty())
            placeTabs(*scene, group.front(), shape, width, height, placer, supports);
    }
}

void Interaction::addSupportToMeshesAutoOLD(int mode, std::vector<Mesh*> meshes, int shape,
                                            int layout, float distance, float count, float width,
                                            float height, QList<support>& supports)
{
    Application* app = getApp();
    // There is no lower limit on count here, unlike in addSupportToMeshesAuto; it reaches
    // olderTabPoints as given.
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
    // Meshes are not grouped on this path, so each one passed in is tabbed, inner outlines
    // included; placeTabs skips a null one.
    for (Mesh* mesh : meshes)
        placeTabs(*scene, mesh, shape, width, height, placer, supports);
}

void Interaction::ensureContour2DDefaultSupports(Contour2DBasePath* path)
{
    if (!path)
        return;
    const Tab tab = path->getTab();
    // Defaults are made only for mode 1 and an empty list, so existing tabs are not doubled by a
    // second call. A run that yielded no tab leaves the list empty, and the next call tries again.
    if (tab.getSupportTabs() != 1 || !path->getSupportList().isEmpty())
        return;
    const std::vector<Mesh*> meshes = getPathSlectedMeshes(path->getSelectedMeshesUuid());
    if (meshes.empty())
        return;
    QList<support> supports = path->getSupportList();
    // The leading 1 is the mode that addSupportToMeshesAuto insists on. tabsAutoNums is passed as
    // the count, so a value of 0 places nothing.
    addSupportToMeshesAuto(
        1, meshes, tab.getTabsShape(), tab.getTabsLayout(),
        static_cast<float>(tab.getTabsDistance()), static_cast<float>(tab.tabsAutoNums),
        static_cast<float>(tab.getTabsWidth()), static_cast<float>(tab.getTabsHeight()), supports);
    // The path must get the list back, because the tabs were appended to a local copy.
    path->setSupportList(supports);
    if (!supports.isEmpty())
        showOrhideSupportMeshes(supports, false);
}

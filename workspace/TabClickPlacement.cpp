/*
 * Turns clicks on contour outlines into tab records and marker meshes. enter arms the view and
 * adds a click handler; each click converts the point to the outline's frame, hangs a marker under
 * the outline and rewrites the operation's tab list. When a marker is removed, a signal handler
 * drops the record that carries its uuid and frees the mesh; leave disarms the view. The operation
 * is held as an id and looked up afresh on each event, so no pointer to it is kept that could
 * dangle.
 */
#include "workspace/TabClickPlacement.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Application.h"
#include "workspace/TabMarkers.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The tab list of an operation that has one (2D and 3D contours).
bool readTabs(Paths* path, QList<support>& tabs)
{
    // Hands out a copy, so changes to the list reach the operation just through writeTabs.
    if (auto* contour = dynamic_cast<Contour2DBasePath*>(path)) {
        tabs = contour->getSupportList();
        return true;
    }
    if (auto* contour = dynamic_cast<Contour3DPath*>(path)) {
        tabs = contour->getSupportList();
        return true;
    }
    return false;
}

void writeTabs(Paths* path, const QList<support>& tabs)
{
    if (auto* contour = dynamic_cast<Contour2DBasePath*>(path))
        contour->setSupportList(tabs);
    else if (auto* contour3D = dynamic_cast<Contour3DPath*>(path))
        contour3D->setSupportList(tabs);
}

// The operation being edited when it carries the id, else the project's.
Paths* findTabOperation(const std::string& id)
{
    // After leave the id is empty: a marker removed then is still freed, but no operation's tabs
    // are touched.
    if (id.empty())
        return nullptr;
    ProjectManager& manager = ProjectManager::getInstance();
    Paths* current = manager.getCurPath();
    if (current && current->getId() == id)
        return current;
    return manager.getPathFromID(id);
}

void resetTabList(PathGenerator* generator, int shape, float width, float height,
                  QList<support>& tabs)
{
    if (!generator)
        return;
    // The generator works on a std::vector, so the list is copied over and back; without a
    // generator it stays unchanged.
    std::vector<support> list(tabs.begin(), tabs.end());
    generator->resetSupporttabs(shape, width, height, list);
    tabs = QList<support>(list.begin(), list.end());
}

glm::vec3 tabFramePoint(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// One click's tab on the clicked outline (the handler of both shapes; only
// the stored shape differs).
void placeClickedTab(const TabClickPlacement::Clicks& clicks, Scene* scene,
                     PathGenerator* generator, const std::string& pathId, int shape,
                     const glm::vec3& point, const Utility::ClosetSegInfo& segment, float width,
                     float height)
{
    if (!clicks.mode || !scene)
        return;
    Paths* path = findTabOperation(pathId);
    QList<support> tabs;
    if (!path || !readTabs(path, tabs)) {
        // The operation went away while the mode was on: end the mode. The
        // handlers stay until the mode is left, since one of them runs now.
        *clicks.mode = Application::PlacementNone;
        scene->pickFilter = 0;
        return;
    }
    Mesh* outline = scene->getMeshById(segment.meshId);
    if (!outline)
        return;
    AxisNodeMesh* node = scene->currentCoordinateId.empty()
                             ? nullptr
                             : scene->getCoordinateById(scene->currentCoordinateId);
    const glm::mat4 V = node ? node->worldMatrix : glm::mat4(1.0f);
    const glm::mat4 W = outline->worldMatrix;
    // `point` is in the frame of the current axis node, or in world space without one. V takes it
    // to world, the inverse of W to the outline. With the node at x 10, the outline at x 4 and no
    // rotation, x 1 becomes 11, then 7.
    const glm::vec3 t = tabFramePoint(glm::inverse(W) * V, point);

    std::unique_ptr<Mesh> marker = tabmarkers::newMarker(t, width, W);
    // The record needs the marker's uuid, so it is made before release() empties the pointer and
    // hands the marker to the outline.
    const support tab = tabmarkers::record(shape, width, height, t, marker->uuid, segment);
    outline->add(marker.release());
    // The last click sets the shape and size of every tab of the operation.
    resetTabList(generator, tab.shape, tab.length, tab.width, tabs);
    tabs.append(tab);
    writeTabs(path, tabs);
}

} // namespace

TabClickPlacement::Clicks TabClickPlacement::viewClicks() const
{
    Clicks state = clicks ? clicks() : Clicks();
    // The view's state is whole or not there.
    if (!state.mode || !state.sizes || !state.handlers)
        return Clicks();
    return state;
}

// Mode 2 arms placement; mode 1 switches it off but leaves the handlers and pathId for leave to
// clear. Each call adds at most one handler and removes none. A shape other than 0 or 1 arms the
// view without a handler.
void TabClickPlacement::enter(int mode, int shape, float width, float height, Paths* path)
{
    const Clicks view = viewClicks();
    if (!view.mode || (mode != 1 && mode != 2))
        return;
    (*view.sizes)[0] = width;
    (*view.sizes)[1] = height;
    if (mode == 1) {
        *view.mode = Application::PlacementNone;
        return;
    }
    *view.mode = Application::PlacementSupport;
    if (Scene* scene = mainScene())
        scene->pickFilter = 1;
    pathId = path ? path->getId() : std::string();
    watchRemovedMarkers();
    if (shape != 0 && shape != 1)
        return;
    // The handler keeps its own copy, as pathId changes with the next enter and is cleared by
    // leave. It also captures `this`, so it must be gone before this object is.
    const std::string clickedPathId = pathId;
    view.handlers->push_back([this, clickedPathId, shape](float x, float y, float z,
                                                          const Utility::ClosetSegInfo& segment,
                                                          float w, float h) {
        placeClickedTab(viewClicks(), mainScene(), generator(), clickedPathId, shape,
                        glm::vec3(x, y, z), segment, w, h);
    });
}

void TabClickPlacement::watchRemovedMarkers()
{
    // enter comes here on each arming; the guard keeps a single connection, which leave does not
    // drop.
    if (!removedConnection.connected()) {
        // A marker a click removed takes its record with it and is freed.
        removedConnection = Sigs::get()->sigRemovedMeshId.connect([this](std::string id) {
            Paths* operation = findTabOperation(pathId);
            QList<support> tabs;
            if (operation && readTabs(operation, tabs)) {
                const int before = tabs.size();
                tabs.erase(std::remove_if(tabs.begin(), tabs.end(),
                                          [&id](const support& tab) { return tab.idmesh == id; }),
                           tabs.end());
                // The id may match no tab, so the list is written back just when a record went.
                if (tabs.size() != before)
                    writeTabs(operation, tabs);
            }
            Scene* scene = mainScene();
            if (Mesh* marker = scene ? scene->getMeshById(id) : nullptr) {
                if (marker->kind != MeshType::TabMarker)
                    return;
                // `selectedMeshes` holds plain pointers, so the marker's entries must go before
                // the delete or they would dangle.
                scene->remove(marker);
                auto& selected = scene->selectedMeshes;
                selected.erase(std::remove(selected.begin(), selected.end(), marker),
                               selected.end());
                delete marker;
            }
        });
    }
}

// Destroys the stored handlers, so it must not be called from inside one.
void TabClickPlacement::clearClickHandlers()
{
    const Clicks view = viewClicks();
    if (!view.handlers)
        return;
    while (!view.handlers->empty())
        view.handlers->pop_back();
}

void TabClickPlacement::resetTabs(int shape, float width, float height, QList<support>& supports)
{
    resetTabList(generator(), shape, width, height, supports);
}

void TabClickPlacement::leave()
{
    // Without a whole view state nothing is reset, the pick filter and pathId included.
    const Clicks view = viewClicks();
    if (!view.mode)
        return;
    *view.mode = Application::PlacementNone;
    clearClickHandlers();
    if (Scene* scene = mainScene())
        scene->pickFilter = 0;
    pathId.clear();
}

/*
 * Forwards the calls of the undo commands to the parts of one Application, looking each part up
 * again at every call, so a part made or dropped in between is noticed. Calls on the gizmo
 * controller or collection do nothing while that part is null, whereas the scene, camera and image
 * getters pass on a bare pointer that may be null and stays owned by the application.
 */
#include "workspace/ApplicationServices.h"

#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"

#include "import/image/ImageProgress.h"
#include "scene/Scene.h"

Scene* ApplicationServices::scene()
{
    return app.scene.get();
}

Camera* ApplicationServices::camera()
{
    return app.camera.get();
}

void ApplicationServices::forceGizmoUpdate()
{
    if (app.gizmoController)
        app.gizmoController->forceUpdate();
}

bool ApplicationServices::hasGizmoCollection() const
{
    return app.gizmoCollection != nullptr;
}

void ApplicationServices::setWorkAreaSize(const glm::vec3& size)
{
    if (app.gizmoCollection)
        app.gizmoCollection->set_value(size);
}

void ApplicationServices::placeGizmosForHalfSize(const glm::vec3& half)
{
    if (app.gizmoCollection)
        app.gizmoCollection->updatePositionWithHalfSize(half);
}

void ApplicationServices::updateRulerMesh(const glm::vec4& area, float scale)
{
    if (app.gizmoCollection)
        app.gizmoCollection->updateRulerMesh(area, scale);
}

// Returns a copy of the list; an empty one can also mean there is no collection, which
// hasGizmoCollection tells apart.
std::vector<Mesh*> ApplicationServices::gizmoMeshes() const
{
    return app.gizmoCollection ? app.gizmoCollection->partMeshes : std::vector<Mesh*>();
}

void ApplicationServices::setWorkAreaExtent(float x, float y)
{
    app.workAreaExtent[0] = x;
    app.workAreaExtent[1] = y;
}

ImageProgress* ApplicationServices::imageProgress()
{
    return app.imageProgress.get();
}

MCHelper* ApplicationServices::marchingCubesHelper()
{
    return app.mcHelper;
}

/*
 * Holds the one installed view and answers the camera's work-frame queries from its main scene.
 * The pointer is not owned here, so whoever installs a view must install null before destroying
 * it.
 */
#include "scene/SceneView.h"

#include "render/core/Camera.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

namespace {

SceneView* installed = nullptr;

} // namespace

SceneView* SceneView::current()
{
    return installed;
}

void SceneView::install(SceneView* view)
{
    installed = view;
    if (!view) {
        Camera::setWorkFrameLink({});
        return;
    }
    Camera::WorkFrameLink link;
    // Looks the view up on each call instead of capturing it, so a later install is followed.
    link.onBackSide = []() {
        SceneView* v = SceneView::current();
        return v && v->mainScene && v->mainScene->isCurrentCoordinateOnBackSide();
    };
    link.activeFrame = [](glm::mat4& world) {
        SceneView* v = SceneView::current();
        if (!v || !v->mainScene)
            return false;
        AxisNodeMesh* node = v->mainScene->getCoordinateById(v->mainScene->currentCoordinateId);
        if (!node)
            return false;
        world = node->worldMatrix;
        return true;
    };
    Camera::setWorkFrameLink(link);
}

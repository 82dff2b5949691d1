// What each hook does for the workspace:
// - the scene view: the scene's camera, main scene and gizmo calls, and the
//   camera's link to the active work frame;
// - typed transforms of the selection become one undo step each;
// - STEP face caches are restored after a scene load;
// - meshes ask whether the main scene picks STEP faces one by one;
// - mirror copies pivot on the file loader's content box;
// - a recorded command marks the project changed;
// - the commands reach the workspace as its view's WorkspaceServices (the
//   facade is handed the view by whoever holds both, the Design page or a
//   test; the project files reach the scene through the facade).
#include "workspace/WorkspaceHooks.h"

#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"
#include "workspace/ApplicationWorkspace.h"
#include "workspace/WorkspaceImages.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "import/LoadingManager.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TypedTransformUndo.h"
#include "workspace/commands/WorkspaceServices.h"

void installWorkspaceHooks(Application& app)
{
    app.workspaceView = std::make_unique<ApplicationWorkspace>(app);
    WorkspaceServices::bind(&app.workspaceView->services());
    app.sceneView.camera = app.camera.get();
    app.sceneView.mainScene = app.scene.get();
    app.sceneView.bindGizmo = [&app](const std::vector<Mesh*>& meshes) {
        if (app.gizmoController)
            app.gizmoController->bind(meshes);
    };
    app.sceneView.selectAxis = [&app](const glm::vec3& origin) {
        if (app.gizmoCollection)
            app.gizmoCollection->selectAxis(origin);
    };
    app.sceneView.showAxis = [&app](const glm::vec3& origin, const glm::vec3& x, const glm::vec3& y,
                                    const glm::vec3& z) {
        if (app.gizmoCollection)
            app.gizmoCollection->showAxis(origin, x, y, z);
    };
    SceneView::install(&app.sceneView);

    installTypedTransformUndo();
    Scene::setStepFaceCacheRebuilder(
        [](Mesh* root) { StepFaceSelection::rebuildStepFaceCacheFromSource(root); });
    Scene* main = app.scene.get();
    Mesh::setStepSingleFaceModeQuery([main] { return !main->stepSelectAll; });
    LoadingManager* loader = app.loadingManager.get();
    MeshHelper::setContentBoxSource([loader] { return loader->contentBox; });
    CommandManager::setProjectChangedHook(
        [] { ProjectManager::getInstance().setIsProjectChanged(true); });
}

void removeWorkspaceHooks(Application& app)
{
    if (app.workspaceView)
        WorkspaceServices::unbind(&app.workspaceView->services());
    app.workspaceView.reset();
    if (SceneView::current() == &app.sceneView)
        SceneView::install(nullptr);
    app.sceneView = SceneView();
    Scene::setTransformRecorder({});
    Scene::setStepFaceCacheRebuilder({});
    Mesh::setStepSingleFaceModeQuery({});
    MeshHelper::setContentBoxSource({});
    CommandManager::setProjectChangedHook({});
}

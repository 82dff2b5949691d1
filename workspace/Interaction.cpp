/*
 * Gives the facade its way to the workspace, scene and view, plus two mesh helpers built on the
 * scene. Callers must expect a null workspace or scene, while view() returns a reference in every
 * case.
 */
#include "workspace/Interaction.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Application.h"
#include "workspace/WorkspaceView.h"

#include <set>

Application* Interaction::getApp() const
{
    // The view makes exactly one workspace and publishes it; reaching it
    // there keeps this facade usable before the view binds itself.
    return Application::this_instance;
}

Scene* Interaction::getScene() const
{
    return sceneReach();
}

WorkspaceView& Interaction::view() const
{
    WorkspaceView* handed = viewSeat.view();
    return handed ? *handed : WorkspaceView::idle();
}

void Interaction::clearSupportFromMeshes(Paths* path)
{
    Scene* scene = getScene();
    if (!scene || !path)
        return;
    // Stays empty for an operation that is neither contour kind, so the loop below does nothing.
    QList<support> supports;
    if (auto* contour = dynamic_cast<Contour2DBasePath*>(path))
        supports = contour->getSupportList();
    else if (auto* contour3D = dynamic_cast<Contour3DPath*>(path))
        supports = contour3D->getSupportList();
    for (const support& tab : supports) {
        Mesh* marker = scene->getMeshById(tab.idmesh);
        if (!marker)
            continue;
        // The marker leaves the scene before it is freed, so the scene is not left pointing at it.
        scene->remove(marker);
        delete marker;
    }
}

std::string Interaction::get4DReliefSupportMeshId(std::string id)
{
    Scene* scene = getScene();
    Mesh* node = scene ? scene->getMeshById(id) : nullptr;
    if (!node)
        return std::string();
    std::string found;
    node->traverse([&found](Mesh* mesh) {
        // The traversal is not stopped at a match; the empty check keeps later nodes from
        // replacing the first.
        if (found.empty() && mesh->geometry)
            found = mesh->uuid;
    });
    return found;
}

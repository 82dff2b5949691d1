/*
 * Passes each request on to the facade and keeps no state besides that pointer. Most methods
 * dereference it unchecked and so rely on context() having handed the port out; the camera and the
 * import error go through the facade's view instead and fall back to the idle view without a
 * facade.
 */
#include "workspace/WorkspaceScenePort.h"

#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"

Scene* WorkspaceScenePort::currentScene() const
{
    // Asked again on each call and not stored, since opening a project replaces the scene.
    return facade->getScene();
}

// The facade keeps no camera or reader of its own: both are its
// workspace view's, as its scene is (Interaction::getScene).
Camera* WorkspaceScenePort::currentCamera() const
{
    return (facade ? facade->view() : WorkspaceView::idle()).services().camera();
}

std::vector<Mesh*> WorkspaceScenePort::meshesWithIds(const std::vector<std::string>& uuids)
{
    return facade->getMeshesByIds(uuids);
}

std::vector<Mesh*> WorkspaceScenePort::selectedSceneMeshes()
{
    return facade->getSelectedMeshes();
}

void WorkspaceScenePort::selectLayer(Graphics* layer)
{
    facade->selectMeshes(layer);
}

void WorkspaceScenePort::clearSelection()
{
    facade->unSelectedMeshes();
}

void WorkspaceScenePort::importFile(const QString& path)
{
    facade->importModelFile(path);
}

std::string WorkspaceScenePort::importError() const
{
    // Without a facade the idle view answers "There is no 3D workspace." and not an empty text, so
    // the missing workspace reads as an error.
    return (facade ? facade->view() : WorkspaceView::idle()).openError();
}

void WorkspaceScenePort::deleteLayer(Graphics* layer)
{
    facade->deleteModelGraphics(layer);
}

void WorkspaceScenePort::colourLayer(Graphics* layer, float r, float g, float b)
{
    facade->setModelMeshColor(layer, r, g, b);
}

void WorkspaceScenePort::deleteToolpathMeshes(Paths* path)
{
    facade->deletePathMeshesFromPaths(path);
}

void WorkspaceScenePort::showToolpath(const std::string& uuid, bool show, int pickMode)
{
    facade->showOrhideToolPath(uuid, show, pickMode);
}

std::string WorkspaceScenePort::addNamedCoordinateSystem(const glm::vec3& origin,
                                                         const glm::vec3& a, const glm::vec3& b,
                                                         const std::string& name)
{
    return facade->addInitCoordinateSystem(origin, a, b, name);
}

void WorkspaceScenePort::activateCoordinateSystem(const std::string& uuid)
{
    facade->activeCoordinateSystem(uuid);
}

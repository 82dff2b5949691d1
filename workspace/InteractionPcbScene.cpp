#include "workspace/Interaction.h"

// The PCB services' view of the workspace: one-line forwards, so that the
// services keep no include of this facade.

namespace {
// The services' helpers that are handed no context reach the facade, made
// on first use as before.
PcbSceneContext* workspaceFacade()
{
    return Interaction::getInstance();
}

const bool providerInstalled = [] {
    PcbSceneContext::setWorkspaceProvider(&workspaceFacade);
    return true;
}();
} // namespace

Scene* Interaction::currentScene() const
{
    return getScene();
}

std::vector<Mesh*> Interaction::meshesWithIds(const std::vector<std::string>& uuids)
{
    return getMeshesByIds(uuids);
}

std::vector<Mesh*> Interaction::selectedSceneMeshes()
{
    return getSelectedMeshes();
}

void Interaction::selectLayer(Graphics* layer)
{
    selectMeshes(layer);
}

void Interaction::clearSelection()
{
    unSelectedMeshes();
}

void Interaction::importFile(const QString& path)
{
    importModelFile(path);
}

void Interaction::deleteLayer(Graphics* layer)
{
    deleteModelGraphics(layer);
}

void Interaction::colourLayer(Graphics* layer, float r, float g, float b)
{
    setModelMeshColor(layer, r, g, b);
}

void Interaction::deleteToolpathMeshes(Paths* path)
{
    deletePathMeshesFromPaths(path);
}

void Interaction::showToolpath(const std::string& uuid, bool show, int pickMode)
{
    showOrhideToolPath(uuid, show, pickMode);
}

std::string Interaction::addNamedCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                                  const glm::vec3& b, const std::string& name)
{
    return addInitCoordinateSystem(origin, a, b, name);
}

void Interaction::activateCoordinateSystem(const std::string& uuid)
{
    activeCoordinateSystem(uuid);
}

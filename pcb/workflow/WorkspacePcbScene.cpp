/*
 * Translates each scene request of the PCB services into a single facade call, with arguments and
 * results passed through unchanged. The adapter holds only the facade pointer, so whatever a call
 * changes lives in the facade and the order of calls matters only there.
 */
#include "pcb/workflow/WorkspacePcbScene.h"

#include "workspace/Interaction.h"

// Asked of the facade on each call and not cached, so the caller gets the scene the facade returns
// at that moment.
Scene* WorkspacePcbScene::currentScene() const
{
    return facade->getScene();
}

std::vector<Mesh*> WorkspacePcbScene::meshesWithIds(const std::vector<std::string>& uuids)
{
    return facade->getMeshesByIds(uuids);
}

std::vector<Mesh*> WorkspacePcbScene::selectedSceneMeshes()
{
    return facade->getSelectedMeshes();
}

void WorkspacePcbScene::selectLayer(Graphics* layer)
{
    facade->selectMeshes(layer);
}

void WorkspacePcbScene::clearSelection()
{
    facade->unSelectedMeshes();
}

void WorkspacePcbScene::importFile(const QString& path)
{
    facade->importModelFile(path);
}

void WorkspacePcbScene::deleteLayer(Graphics* layer)
{
    facade->deleteModelGraphics(layer);
}

// The colour components are neither scaled nor clamped here; they reach the facade in the range
// the caller used.
void WorkspacePcbScene::colourLayer(Graphics* layer, float r, float g, float b)
{
    facade->setModelMeshColor(layer, r, g, b);
}

void WorkspacePcbScene::deleteToolpathMeshes(Paths* path)
{
    facade->deletePathMeshesFromPaths(path);
}

void WorkspacePcbScene::showToolpath(const std::string& uuid, bool show, int pickMode)
{
    facade->showOrhideToolPath(uuid, show, pickMode);
}

std::string WorkspacePcbScene::addNamedCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                                        const glm::vec3& b, const std::string& name)
{
    return facade->addInitCoordinateSystem(origin, a, b, name);
}

void WorkspacePcbScene::activateCoordinateSystem(const std::string& uuid)
{
    facade->activeCoordinateSystem(uuid);
}

// Coordinate systems, layers and scene settings: the facade picks the
// arguments from the project and hands the work to the scene and the
// free functions of WorkLayers.
#include "workspace/Interaction.h"

#include "workspace/WorkLayers.h"

#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"
#include "workspace/WorkspaceView.h"
#include "workspace/commands/ChangeGridCommand.h"
#include "workspace/commands/CommandManager.h"

#include <memory>

void Interaction::clearScene()
{
    CommandManager::instance()->clearHistory();
    if (Scene* scene = getScene()) {
        scene->clear(false);
        // The gizmo would otherwise keep the meshes the release destroys.
        view().bindGizmo({});
        scene->releaseRetiredMeshes();
    }
}

void Interaction::clearProjectScene()
{
    clearScene();
    Scene* scene = getScene();
    if (!scene)
        return;
    // The next project makes its own work systems: kept ones would pile up
    // with every New, each with what hangs on it.
    for (AxisNodeMesh* system : scene->getCoordinates())
        scene->retire(system);
    scene->currentCoordinateId.clear();
    scene->releaseRetiredMeshes();
}

void Interaction::changeGrid(float x, float y, float z, bool blockStock, bool threeAxis)
{
    // Run at once and never recorded here: the page records a stock
    // change whole, with the parts it moved (ui/design/StockChangeUndo.h).
    auto command =
        std::make_unique<ChangeGridCommand>(getScene(), glm::vec3(x, y, z), blockStock, threeAxis);
    command->redo();
}

std::string Interaction::addInitCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                                 const glm::vec3& b, std::string name)
{
    Scene* scene = getScene();
    return scene ? scene->addCoordinate(origin, a, b, std::move(name)) : std::string();
}

std::string Interaction::addCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                             const glm::vec3& b)
{
    return addInitCoordinateSystem(origin, a, b, std::string());
}

std::string Interaction::addUserDefinedCoordinateSystem(const glm::vec3& origin,
                                                        const glm::vec3& normal, float angle,
                                                        bool flip)
{
    Scene* scene = getScene();
    return scene ? scene->addUserDefinedCoordinate(origin, normal, angle, flip) : std::string();
}

void Interaction::editCoordinateSystem(std::string)
{
    if (Scene* scene = getScene())
        scene->editCoordinate();
}

void Interaction::changeCoordinateCenter(std::string uuid, const glm::vec3& origin)
{
    if (Scene* scene = getScene())
        scene->changeCoordinateCenter(std::move(uuid), origin);
}

void Interaction::deleteCoordinateSystemMesh(std::string uuid)
{
    Scene* scene = getScene();
    if (!scene)
        return;
    // Retired rather than only taken out, so the scene destroys the node.
    Mesh* node = scene->getCoordinateById(uuid);
    if (node && scene->removeCoordinate(uuid))
        scene->retire(node);
}

void Interaction::activeCoordinateSystem(std::string uuid)
{
    Scene* scene = getScene();
    if (scene && !uuid.empty())
        scene->activateCoordinate(std::move(uuid));
}

bool Interaction::addNewLayertoCoordinate(Graphics* layer)
{
    if (!layer)
        return getScene() != nullptr;
    return addLayerNode(getScene(), *layer);
}

void Interaction::activateLayer(Coordinates* system, int id, QColor colour)
{
    activateSystemLayer(getScene(), system, id, colour);
}

void Interaction::updateLayersOrder()
{
    orderLayerNodes(getScene(), ProjectManager::getInstance().getCurCoordinates());
}

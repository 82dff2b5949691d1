/*
 * Carries the project's records over to the scene: the stock becomes the boundary shape, the
 * 3D-model layers mark which meshes show it, and layers get their nodes, their active state and
 * their order. A layer is tied to its node by uuid, and the first uuid in its mesh list is the one
 * taken for the node, both when a layer is made active and when the nodes are ordered.
 */
#include "workspace/WorkLayers.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "project/StockInfo.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>

#include <string>
#include <vector>

namespace {

constexpr float kOutsideStockOpacity = 0.35f;

} // namespace

void applyStockBoundary(Scene* scene, const StockInfo& stock)
{
    if (!scene)
        return;
    glm::mat4 worldToStock(1.0f);
    // The grid's transform is synced first, so that the matrix inverted is the current one.
    if (Mesh* grid = scene->getMeshByName("grid")) {
        grid->syncTransform();
        worldToStock = glm::inverse(grid->worldMatrix);
    }
    StockBoundaryShape shape = StockBoundaryShape::Box;
    // Half sizes, since the boundary is measured from its centre. A bar 200 long and 50 across
    // gives (100, 25, 25) with radius 25; its width and height fields are not read.
    glm::dvec3 half(stock.length / 2.0, stock.width / 2.0, stock.height / 2.0);
    double radius = 0.0;
    if (stock.StockShape == RoundBar) {
        shape = StockBoundaryShape::Cylinder;
        half = glm::dvec3(stock.length / 2.0, stock.diameter / 2.0, stock.diameter / 2.0);
        radius = stock.diameter / 2.0;
    }
    scene->setStockBoundaryState(shape, glm::vec3(half), static_cast<float>(radius), worldToStock,
                                 kOutsideStockOpacity);
}

void syncStockBoundaryMembers(Scene* scene, const ProjectInfo& project)
{
    if (!scene)
        return;
    // Cleared on every layer of the scene first, so a mesh whose model left the project loses the
    // effect.
    for (auto& entry : scene->layers)
        for (Mesh* mesh : entry.second)
            if (mesh)
                mesh->setStockBoundaryEffect(false);
    for (const Graphics* layer : project.lst3DModels) {
        if (!layer || layer->getType() != static_cast<GraphicsType>(3))
            continue;
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene->getMeshById(uuid))
                mesh->setStockBoundaryEffect(true);
    }
}

bool addLayerNode(Scene* scene, Graphics& layer)
{
    if (!scene)
        return false;
    auto* node = new Mesh(layer.getName().toStdString(), nullptr, MeshType::ModelLayer);
    if (!scene->addToCoordinate(node)) {
        delete node;
        return true;
    }
    layer.setMeshesUuidList({node->uuid});
    return true;
}

void activateSystemLayer(Scene* scene, const Coordinates* system, int id, const QColor& colour)
{
    if (!scene || !system)
        return;
    for (const Graphics* layer : system->getGraphics()) {
        if (!layer || layer->getId() != id)
            continue;
        const std::vector<std::string> ids = layer->getMeshesUuidList();
        // A layer without meshes clears the active id, while an id that no layer has leaves id and
        // colour as they were.
        scene->activeLayerId = ids.empty() ? std::string() : ids.front();
        scene->activeLayerColor =
            glm::vec3(colour.red() / 255.0f, colour.green() / 255.0f, colour.blue() / 255.0f);
        return;
    }
}

void orderLayerNodes(Scene* scene, const Coordinates* system)
{
    if (!scene || !system)
        return;
    std::vector<std::string> wanted;
    for (const Graphics* layer : system->getGraphics()) {
        if (!layer)
            continue;
        const std::vector<std::string> ids = layer->getMeshesUuidList();
        if (!ids.empty())
            wanted.push_back(ids.front());
    }
    Mesh* node = scene->getCoordinateById(scene->currentCoordinateId);
    // Children that are not layer nodes make the counts differ, and the order is then left alone.
    if (!node || node->children.size() != wanted.size())
        return;
    std::vector<Mesh*> ordered;
    for (const std::string& uuid : wanted)
        for (Mesh* child : node->children)
            if (child && child->uuid == uuid)
                ordered.push_back(child);
    // With three children and one wanted uuid missing among them, only two are gathered and the
    // old order stays; swapping the list in would drop a child.
    if (ordered.size() == node->children.size())
        node->children = std::move(ordered);
}

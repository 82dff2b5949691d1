// The registry part of the scene: construction, layers, lookups and the
// stock-clip record.

#include "scene/Scene.h"
#include "scene/SceneLayerNames.h"
#include "scene/SceneRetiredMeshes.h"

#include "scene/AxisHelper.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"

#include "render/core/OutlineMaterial.h"
#include "render/core/PickMaterial.h"

#include <algorithm>
#include <cmath>

namespace {

// The first layer (in key order) whose trees hold a node with `uuid`, or
// null.
const std::string* layerHolding(const std::map<std::string, std::vector<Mesh*>>& layers,
                                const std::string& uuid)
{
    // Layers are walked in the map's key order and null entries are skipped. The pointer returned
    // is the map's own key, so it is good only while that layer stays in the map.
    for (const auto& entry : layers)
        for (Mesh* top : entry.second)
            if (top && top->find(uuid))
                return &entry.first;
    return nullptr;
}

} // namespace

Scene::Scene()
{
    stockBoundary.outsideOpacity = 0.35f;
    pickMaterial = new PickMaterial();
    outlineMaterial = new OutlineMaterial();
}

Scene::~Scene()
{
    // Retired meshes an undo step put back are destroyed with their layer.
    destroyRetiredMeshes(*this, {});
    for (auto& layer : layers)
        for (Mesh* mesh : layer.second)
            delete mesh;
    layers.clear();
    // The constructor makes the first two materials; the other two start null and may still be so
    // here, which delete accepts.
    delete pickMaterial;
    delete outlineMaterial;
    delete gbufferMaterial;
    delete dashedLineMaterial;
}

std::vector<Mesh*>& Scene::coordinateLayer()
{
    // A missing layer is created by this access, so even a plain lookup can add an empty entry to
    // the map and raise layers.size().
    return layers[coordinateLayerName];
}

bool Scene::add(std::string layer, Mesh* mesh)
{
    // Only the uuid of the mesh itself is tested, not those of its children, but it is looked for
    // in whole subtrees. On false the caller still owns the mesh.
    if (!mesh || layerHolding(layers, mesh->uuid))
        return false;
    // With three layers present the name becomes "3"; if a layer of that name exists, the mesh
    // joins it.
    if (layer.empty())
        layer = std::to_string(layers.size());
    uuidIndex.clear();
    layers[layer].push_back(mesh);
    return true;
}

bool Scene::add(Mesh* mesh)
{
    // A mesh coming in may shadow a uuid found before in a later layer.
    uuidIndex.clear();
    layers[scene_layer::kUnnamed].push_back(mesh);
    return true;
}

bool Scene::add(std::string layer, std::vector<Mesh*> meshes)
{
    uuidIndex.clear();
    layers[layer] = std::move(meshes);
    return true;
}

bool Scene::addNoSave(Mesh* mesh)
{
    // This goes through the named add, so a null mesh or a known uuid gives false.
    return add(scene_layer::kNoSave, mesh);
}

bool Scene::addTop(Mesh* mesh)
{
    return add(scene_layer::kTop, mesh);
}

void Scene::remove(const std::string& layer)
{
    layers.erase(layer);
}

void Scene::remove(Mesh* mesh)
{
    if (!mesh)
        return;
    // A child is detached by its parent and the layers are not searched, since they list top-level
    // nodes.
    if (mesh->parent) {
        mesh->parent->remove(mesh);
        return;
    }
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        std::vector<Mesh*>& list = it->second;
        // A layer that loses its only mesh is erased with it. The erase invalidates the iterator,
        // so the loop must end here.
        if (list.size() == 1 && list.front() == mesh) {
            layers.erase(it);
            return;
        }
        const auto found = std::find(list.begin(), list.end(), mesh);
        if (found != list.end()) {
            list.erase(found);
            return;
        }
    }
}

std::string Scene::findMeshName(Mesh* mesh)
{
    // The match is by uuid, not by pointer, and the result is the name of the layer, empty for
    // null or a mesh not found.
    const std::string* layer = mesh ? layerHolding(layers, mesh->uuid) : nullptr;
    return layer ? *layer : std::string();
}

Mesh* Scene::getMeshByName(const std::string& name)
{
    for (auto& entry : layers)
        for (Mesh* top : entry.second)
            if (top && top->name == name)
                return top;
    return nullptr;
}

Mesh* Scene::getMeshById(std::string id)
{
    return uuidIndex.find(layers, id);
}

AxisNodeMesh* Scene::getCoordinateById(const std::string& id)
{
    // The first entry with this uuid settles the search: if it is no AxisNodeMesh, the result is
    // null.
    for (Mesh* entry : coordinateLayer())
        if (entry && entry->uuid == id)
            return dynamic_cast<AxisNodeMesh*>(entry);
    return nullptr;
}

glm::AABB Scene::getSelectedBox()
{
    glm::AABB box;
    for (Mesh* mesh : selectedMeshes)
        if (mesh)
            box.extend(mesh->getWorldBounds());
    return box;
}

bool Scene::isCurrentCoordinateOnBackSide()
{
    // The axis helper's z axis decides while it shows a definite direction.
    if (auto* helper = dynamic_cast<AxisHelper*>(getMeshByName("axishelper")))
        if (std::fabs(helper->thirdAxis.z) > 0.01f)
            return helper->thirdAxis.z < 0.0f;
    if (AxisNodeMesh* node = getCoordinateById(currentCoordinateId))
        return node->isOnBackSide();
    // Reached when the helper is missing or nearly edge-on and the current id names no system; the
    // first active node then decides.
    for (Mesh* entry : coordinateLayer()) {
        auto* node = dynamic_cast<AxisNodeMesh*>(entry);
        if (node && node->active > 0)
            return node->isOnBackSide();
    }
    return false;
}

bool Scene::setStockBoundaryState(StockBoundaryShape shape, const glm::vec3& halfSize, float radius,
                                  const glm::mat4& worldToLocal, float outsideOpacity)
{
    stockBoundary.shape = shape;
    stockBoundary.halfSize = glm::max(halfSize, glm::vec3(0.0f));
    stockBoundary.radius = std::max(radius, 0.0f);
    stockBoundary.worldToLocal = worldToLocal;
    stockBoundary.outsideOpacity = std::min(std::max(outsideOpacity, 0.0f), 1.0f);
    const glm::vec3& h = stockBoundary.halfSize;
    // A cylinder needs halfSize.x and the radius, another shape all three half sizes. Half size
    // (10, 0, 0) with radius 5 is active as a cylinder and inactive as a box. The values are
    // stored either way.
    stockBoundary.active =
        h.x > 0.0f && (shape == StockBoundaryShape::Cylinder ? stockBoundary.radius > 0.0f
                                                             : h.y > 0.0f && h.z > 0.0f);
    return stockBoundary.active;
}

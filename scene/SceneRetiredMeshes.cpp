#include "SceneRetiredMeshes.h"

#include "Mesh.h"
#include "Scene.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::unordered_set<const Mesh*> meshesInTrees(const Scene& scene)
{
    std::unordered_set<const Mesh*> found;
    for (const auto& layer : scene.layers)
        for (Mesh* top : layer.second)
            if (top)
                top->traverse([&found](Mesh* node) { found.insert(node); });
    return found;
}

} // namespace

void destroyRetiredMeshes(Scene& scene, const std::vector<Mesh*>& held)
{
    if (scene.retiredMeshes.empty())
        return;
    const std::unordered_set<const Mesh*> inScene = meshesInTrees(scene);
    std::vector<Mesh*> kept;
    std::vector<Mesh*> doomed;
    for (Mesh* mesh : scene.retiredMeshes) {
        const bool reachable =
            inScene.count(mesh) > 0 || std::find(held.begin(), held.end(), mesh) != held.end();
        (reachable ? kept : doomed).push_back(mesh);
    }
    scene.retiredMeshes = std::move(kept);
    // A retired mesh may have been given to another retired mesh as a child
    // meanwhile; its parent's destructor then takes it. Children lists are
    // followed, not parent links: a removed mesh keeps its old parent link.
    std::unordered_set<const Mesh*> belowDoomed;
    for (Mesh* mesh : doomed)
        for (Mesh* child : mesh->children)
            child->traverse([&belowDoomed](Mesh* node) { belowDoomed.insert(node); });
    for (Mesh* mesh : doomed)
        if (!belowDoomed.count(mesh))
            delete mesh;
}

void Scene::retire(Mesh* mesh)
{
    if (!mesh)
        return;
    remove(mesh);
    if (std::find(retiredMeshes.begin(), retiredMeshes.end(), mesh) == retiredMeshes.end())
        retiredMeshes.push_back(mesh);
}

void Scene::releaseRetiredMeshes()
{
    std::vector<Mesh*> held = selectedMeshes;
    held.insert(held.end(), clipboardMeshes.begin(), clipboardMeshes.end());
    destroyRetiredMeshes(*this, held);
}

#include "scene/SceneRetiredMeshes.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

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
    const std::unordered_set<const Mesh*> heldSet(held.begin(), held.end());
    // A retired mesh stays while it, or anything in its subtree, is still
    // reachable; so does everything below it, which its destructor would
    // otherwise take along. Children lists are followed, not parent links:
    // a removed mesh keeps its old parent link.
    std::unordered_set<const Mesh*> protectedMeshes;
    for (Mesh* mesh : scene.retiredMeshes) {
        std::unordered_set<const Mesh*> subtree;
        mesh->traverse([&subtree](Mesh* node) { subtree.insert(node); });
        const bool reachable = std::any_of(subtree.begin(), subtree.end(), [&](const Mesh* node) {
            return inScene.count(node) > 0 || heldSet.count(node) > 0;
        });
        if (reachable)
            protectedMeshes.insert(subtree.begin(), subtree.end());
    }
    std::vector<Mesh*> kept;
    std::vector<Mesh*> doomed;
    for (Mesh* mesh : scene.retiredMeshes)
        (protectedMeshes.count(mesh) ? kept : doomed).push_back(mesh);
    scene.retiredMeshes = std::move(kept);
    // A retired mesh given to another doomed one as a child meanwhile goes
    // with its parent's destructor.
    // The walk covers a coordinate node's attached meshes, which its
    // destructor destroys as well.
    std::unordered_set<const Mesh*> belowDoomed;
    for (Mesh* mesh : doomed)
        mesh->traverse([&belowDoomed, mesh](Mesh* node) {
            if (node != mesh)
                belowDoomed.insert(node);
        });
    // The pick filter's reference must not outlive its mesh.
    if (scene.pickReference &&
        (belowDoomed.count(scene.pickReference) ||
         std::find(doomed.begin(), doomed.end(), scene.pickReference) != doomed.end()))
        scene.pickReference = nullptr;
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

void Scene::unretire(Mesh* mesh)
{
    retiredMeshes.erase(std::remove(retiredMeshes.begin(), retiredMeshes.end(), mesh),
                        retiredMeshes.end());
}

void Scene::releaseRetiredMeshes()
{
    std::vector<Mesh*> held = selectedMeshes;
    held.insert(held.end(), clipboardMeshes.begin(), clipboardMeshes.end());
    destroyRetiredMeshes(*this, held);
}

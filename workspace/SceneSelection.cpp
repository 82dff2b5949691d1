/*
 * Changes and resolves the scene's selected meshes. The list itself lives in Scene::selectedMeshes
 * and is fetched anew through mainScene, so without a scene the methods do nothing or return an
 * empty list. Looking up uuids and judging kinds is left to selectionkinds. The layer methods
 * change the list first, then rebind the gizmo and signal the hub, so listeners see the final
 * selection.
 */
#include "workspace/SceneSelection.h"

#include "model/Graphics.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"

#include <set>

namespace {

// The layer's selectable nodes.
std::set<Mesh*> layerNodes(Scene& scene, const Graphics& layer)
{
    // A set, so a node reached through two uuids counts once and withoutDropped can test
    // membership quickly.
    std::set<Mesh*> nodes;
    for (const std::string& uuid : layer.getMeshesUuidList())
        for (Mesh* node : selectionkinds::selectableNodes(scene.getMeshById(uuid)))
            nodes.insert(node);
    return nodes;
}

// A selection without the dropped meshes, which lose their highlight.
std::vector<Mesh*> withoutDropped(Scene& scene, const std::set<Mesh*>& dropped)
{
    std::vector<Mesh*> kept;
    for (Mesh* mesh : scene.selectedMeshes) {
        if (!dropped.count(mesh)) {
            kept.push_back(mesh);
            continue;
        }
        scene.unselectMesh(mesh);
    }
    return kept;
}

} // namespace

// Returns a copy, so a caller may change the selection while walking the result.
std::vector<Mesh*> SceneSelection::selected() const
{
    Scene* scene = mainScene();
    return scene ? scene->selectedMeshes : std::vector<Mesh*>();
}

void SceneSelection::clear()
{
    if (Scene* scene = mainScene())
        scene->unselectMeshes();
}

void SceneSelection::addLayer(Graphics* layer)
{
    Scene* scene = mainScene();
    if (!scene || !layer)
        return;
    for (const std::string& uuid : layer->getMeshesUuidList())
        if (Mesh* mesh = scene->getMeshById(uuid))
            scene->selectMeshes(selectionkinds::selectableNodes(mesh), false);
    // The gizmo and the listeners get the whole selection, not just this layer's meshes, and they
    // get it even when the layer added nothing.
    bindGizmo(scene->selectedMeshes);
    Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
}

void SceneSelection::dropLayer(Graphics* layer)
{
    Scene* scene = mainScene();
    if (!scene || !layer)
        return;
    const std::set<Mesh*> dropped = layerNodes(*scene, *layer);
    // A layer without selectable nodes leaves the gizmo and the listeners undisturbed.
    if (dropped.empty())
        return;
    const std::vector<Mesh*> kept = withoutDropped(*scene, dropped);
    scene->selectedMeshes = kept;
    // The highlight box is hidden only when nothing stays selected; otherwise it still serves the
    // remaining meshes.
    if (kept.empty())
        if (Mesh* box = scene->getMeshByName("highlightbox"))
            box->show(false);
    bindGizmo(kept);
    Sigs::get()->sigSelectionChanged(kept, false);
    Sigs::get()->sigSelectEndMeshes(kept);
}

void SceneSelection::selectVisible(const std::vector<std::string>& uuids)
{
    Scene* scene = mainScene();
    if (!scene)
        return;
    // An empty list clears the selection, and this returns before any uuid is resolved.
    if (uuids.empty()) {
        scene->unselectMeshes();
        return;
    }
    scene->selectMeshes(selectionkinds::resolveVisible(*scene, uuids), true);
}

std::vector<Mesh*> SceneSelection::addVisible(const std::vector<std::string>& uuids)
{
    Scene* scene = mainScene();
    if (!scene)
        return {};
    std::vector<Mesh*> meshes = selectionkinds::resolveVisible(*scene, uuids);
    scene->selectMeshes(meshes, false);
    return meshes;
}

std::vector<Mesh*> SceneSelection::resolve(const std::vector<std::string>& uuids) const
{
    Scene* scene = mainScene();
    return scene ? selectionkinds::resolve(*scene, uuids) : std::vector<Mesh*>();
}

std::vector<Mesh*> SceneSelection::resolveOnce(const std::vector<std::string>& uuids) const
{
    Scene* scene = mainScene();
    return scene ? selectionkinds::resolveOnce(*scene, uuids) : std::vector<Mesh*>();
}

std::vector<Mesh*> SceneSelection::resolveOfKind(const std::vector<std::string>& uuids,
                                                 int kind) const
{
    Scene* scene = mainScene();
    if (!scene)
        return {};
    return selectionkinds::ofKind(selectionkinds::resolve(*scene, uuids), kind);
}

std::vector<Mesh*> SceneSelection::outlineRepresentatives(const std::vector<std::string>& uuids,
                                                          bool oneOfEachGroup) const
{
    std::vector<Mesh*> meshes = resolveOnce(uuids);
    PathGenerator* generator = this->generator();
    // Without a generator the flag has no effect and every resolved mesh is returned.
    if (!oneOfEachGroup || !generator)
        return meshes;
    std::vector<Mesh*> firsts;
    // Groups {A, B}, {C} and an empty one give A and C.
    for (const std::vector<Mesh*>& group : generator->groupMeshesForOffset(meshes, true))
        if (!group.empty())
            firsts.push_back(group.front());
    return firsts;
}

void SceneSelection::widenStepParts()
{
    Scene* scene = mainScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    scene->selectMeshes(selectionkinds::widenStepParts(scene->selectedMeshes), true);
}

// Sorts the selection into meshes still in the scene and meshes gone, then takes one of three
// ways: nothing gone, everything gone, or a remainder that is selected anew.
void SceneSelection::syncAfterHistoryChange()
{
    Scene* scene = mainScene();
    if (!scene)
        return;
    std::vector<Mesh*> remaining;
    bool gone = false;
    for (Mesh* mesh : scene->selectedMeshes) {
        // The uuid must lead back to this very object; another mesh now holding the same uuid
        // counts as gone.
        if (mesh && scene->getMeshById(mesh->uuid) == mesh)
            remaining.push_back(mesh);
        else
            gone = true;
    }
    if (!gone) {
        // The step may have moved, turned or scaled what stays selected:
        // whoever shows its position and size reads them again.
        if (!remaining.empty())
            Sigs::get()->sigSelectionChanged(remaining, false);
        return;
    }
    // Nothing is left to hold, so the gizmo is switched off and listeners are sent an empty list.
    if (remaining.empty()) {
        if (view.enableGizmo)
            view.enableGizmo(false);
        scene->unselectMeshes();
        Sigs::get()->sigSelectMeshes(std::vector<Mesh*>());
        return;
    }
    // Replaces the whole selection, so the list no longer holds the meshes that left.
    scene->selectMeshes(remaining, true);
    Sigs::get()->sigSelectMeshes(remaining);
    Sigs::get()->sigSelectEndMeshes(remaining);
}

// Selection by layer and by uuid, STEP widening and the repair of the
// selection after undo and redo.
#include "workspace/Interaction.h"

#include "commands/CommandManager.h"
#include "commands/WorkspaceServices.h"
#include "model/Graphics.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/SelectionKinds.h"

#include <algorithm>
#include <set>

std::vector<Mesh*> Interaction::getSelectedMeshes()
{
    Scene* scene = getScene();
    return scene ? scene->selectedMeshes : std::vector<Mesh*>();
}

bool Interaction::isSelected3DModelOrStepMesh()
{
    Scene* scene = getScene();
    return scene &&
           selectionkinds::holds(scene->selectedMeshes, selectionkinds::KindRule::ModelsOrStep);
}

void Interaction::unSelectedMeshes()
{
    if (Scene* scene = getScene())
        scene->unselectMeshes();
}

void Interaction::selectMeshes(Graphics* layer)
{
    Scene* scene = getScene();
    if (!scene || !layer)
        return;
    for (const std::string& uuid : layer->getMeshesUuidList())
        if (Mesh* mesh = scene->getMeshById(uuid))
            scene->selectMeshes(selectionkinds::selectableNodes(mesh), false);
    WorkspaceServices::get().bindGizmo(scene->selectedMeshes);
    Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
}

void Interaction::unselectMeshes(Graphics* layer)
{
    Scene* scene = getScene();
    if (!scene || !layer)
        return;
    std::set<Mesh*> dropped;
    for (const std::string& uuid : layer->getMeshesUuidList())
        for (Mesh* node : selectionkinds::selectableNodes(scene->getMeshById(uuid)))
            dropped.insert(node);
    if (dropped.empty())
        return;
    std::vector<Mesh*> kept;
    for (Mesh* mesh : scene->selectedMeshes) {
        if (!dropped.count(mesh)) {
            kept.push_back(mesh);
            continue;
        }
        scene->unselectMesh(mesh);
    }
    scene->selectedMeshes = kept;
    if (kept.empty())
        if (Mesh* box = scene->getMeshByName("highlightbox"))
            box->show(false);
    WorkspaceServices::get().bindGizmo(kept);
    Sigs::get()->sigSelectionChanged(kept, false);
    Sigs::get()->sigSelectEndMeshes(kept);
}

void Interaction::selectedMeshes(std::vector<std::string> uuids)
{
    Scene* scene = getScene();
    if (!scene)
        return;
    if (uuids.empty()) {
        scene->unselectMeshes();
        return;
    }
    scene->selectMeshes(selectionkinds::resolveVisible(*scene, uuids), true);
}

std::vector<Mesh*> Interaction::SelectMeshes(std::vector<std::string> uuids)
{
    Scene* scene = getScene();
    if (!scene)
        return {};
    std::vector<Mesh*> meshes = selectionkinds::resolveVisible(*scene, uuids);
    scene->selectMeshes(meshes, false);
    return meshes;
}

std::vector<Mesh*> Interaction::getMeshesByIds(std::vector<std::string> uuids)
{
    Scene* scene = getScene();
    return scene ? selectionkinds::resolve(*scene, uuids) : std::vector<Mesh*>();
}

std::vector<Mesh*> Interaction::getPathSlectedMeshes(std::vector<std::string> uuids)
{
    Scene* scene = getScene();
    return scene ? selectionkinds::resolveOnce(*scene, uuids) : std::vector<Mesh*>();
}

std::vector<Mesh*> Interaction::GetPathSlectedMeshes(std::vector<std::string> uuids, int kind)
{
    Scene* scene = getInstance()->getScene();
    if (!scene)
        return {};
    return selectionkinds::ofKind(selectionkinds::resolve(*scene, uuids), kind);
}

std::vector<Mesh*> Interaction::GetPathSlectedMeshes(std::vector<std::string> uuids, int kind,
                                                     std::vector<std::string> allowed)
{
    std::vector<std::string> kept;
    for (const std::string& uuid : uuids)
        if (std::find(allowed.begin(), allowed.end(), uuid) != allowed.end())
            kept.push_back(uuid);
    return GetPathSlectedMeshes(kept, kind);
}

std::vector<Mesh*> Interaction::getContour3DPathAddSupportMeshes(std::vector<std::string> uuids,
                                                                 bool oneOfEachGroup)
{
    std::vector<Mesh*> meshes = getPathSlectedMeshes(uuids);
    PathGenerator* generator = WorkspaceServices::get().pathGenerator();
    if (!oneOfEachGroup || !generator)
        return meshes;
    std::vector<Mesh*> firsts;
    for (const std::vector<Mesh*>& group : generator->groupMeshesForOffset(meshes, true))
        if (!group.empty())
            firsts.push_back(group.front());
    return firsts;
}

void Interaction::updateSelectedMeshes()
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    scene->selectMeshes(selectionkinds::widenStepParts(scene->selectedMeshes), true);
}

void Interaction::undo()
{
    CommandManager::instance()->undo();
    __syncSelectionAfterHistoryChange();
}

void Interaction::redo()
{
    CommandManager::instance()->redo();
    __syncSelectionAfterHistoryChange();
}

void Interaction::__syncSelectionAfterHistoryChange()
{
    Scene* scene = getScene();
    if (!scene)
        return;
    std::vector<Mesh*> remaining;
    bool gone = false;
    for (Mesh* mesh : scene->selectedMeshes) {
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
    if (remaining.empty()) {
        WorkspaceServices::get().setGizmoEnabled(false);
        scene->unselectMeshes();
        Sigs::get()->sigSelectMeshes(std::vector<Mesh*>());
        return;
    }
    scene->selectMeshes(remaining, true);
    Sigs::get()->sigSelectMeshes(remaining);
    Sigs::get()->sigSelectEndMeshes(remaining);
}

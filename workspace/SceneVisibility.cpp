#include "workspace/SceneVisibility.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "render/core/GCodeMaterial.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"
#include "scene/MeshLook.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/WorkLayers.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kGhostOpacity = 0.2f;

void paintLook(Mesh* mesh, float opacity, bool transparent)
{
    changeMeshLook(*mesh, [&](Material& material) {
        material.setOpacity(opacity);
        material.setTransparent(transparent);
    });
}

void solidOrGhost(Mesh* mesh, bool show)
{
    show ? paintLook(mesh, 1.0f, false) : paintLook(mesh, kGhostOpacity, true);
}

// STEP edges vanish instead of turning pale.
void solidOrInvisibleEdges(Mesh* mesh, bool show)
{
    show ? paintLook(mesh, 1.0f, false) : paintLook(mesh, 0.0f, true);
}

bool isSolidRoot(int kind)
{
    return kind == MeshType::Model || kind == MeshType::ModelLayer || kind == MeshType::StepModel;
}

// The uuids whose owners the operation's model ids stand for: a model
// itself when `modelItself` and it is a plain model, else its parent; each
// once, in first-seen order, unknown ids and parentless meshes skipped.
std::vector<std::string> ownerIds(Scene* scene, const std::vector<std::string>& ids,
                                  bool modelItself)
{
    std::vector<std::string> owners;
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        std::string owner;
        if (modelItself && mesh->kind == MeshType::Model)
            owner = mesh->uuid;
        else if (mesh->parent)
            owner = mesh->parent->uuid;
        else
            continue;
        if (std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    }
    return owners;
}

// The look of the mesh the switch was asked for.
void lookOfRoot(Mesh* mesh, bool show)
{
    if (mesh->kind == MeshType::Toolpath)
        mesh->pickable = false;
    if (isSolidRoot(mesh->kind)) {
        solidOrGhost(mesh, show);
        mesh->pickable = show;
    } else if (mesh->kind == MeshType::StepEdges) {
        solidOrInvisibleEdges(mesh, show);
    }
}

// The look of a drawn node below it; `wholeTree` under a model or group.
void lookOfNode(Mesh* node, bool show, bool wholeTree)
{
    if (node->kind == MeshType::StepModel || wholeTree) {
        solidOrGhost(node, show);
        node->pickable = show;
    }
    if (node->kind == MeshType::StepEdges)
        solidOrInvisibleEdges(node, show);
    if (node->kind == MeshType::Toolpath)
        node->pickable = false;
}

// Takes a ghosted node out of a selection of several; its own material
// back, so it is not drawn as selected.
void unselectGhost(Scene& scene, Mesh* node)
{
    std::vector<Mesh*>& selected = scene.selectedMeshes;
    if (selected.size() <= 1)
        return;
    const auto found = std::find(selected.begin(), selected.end(), node);
    if (found == selected.end())
        return;
    scene.unselectMesh(node);
    selected.erase(found);
}

// After ghosting: what stays selected is selected afresh (not added to
// itself, which would list every mesh twice).
void reselectRemaining(Scene& scene)
{
    if (scene.selectedMeshes.empty()) {
        scene.unselectMeshes();
        return;
    }
    const std::vector<Mesh*> remaining = scene.selectedMeshes;
    scene.selectMeshes(remaining, true);
}

// A hidden node leaves the selection: the whole selection when it was the
// only one.
void unselectHidden(Scene& scene, Mesh* node)
{
    std::vector<Mesh*>& selected = scene.selectedMeshes;
    const auto found = std::find(selected.begin(), selected.end(), node);
    if (found == selected.end())
        return;
    if (selected.size() == 1) {
        scene.unselectMeshes();
        return;
    }
    scene.unselectMesh(node);
    selected.erase(std::find(selected.begin(), selected.end(), node));
}

} // namespace

void SceneVisibility::ghostOperationModels(Paths* operation, bool show)
{
    Scene* scene = mainScene();
    if (!operation || !scene)
        return;
    // The operation's class tells its kind: a record read without its type
    // number is still a 3D contour or a 3D chamfer.
    std::vector<std::string> handed;
    if (auto* contour = dynamic_cast<Contour3DPath*>(operation)) {
        const std::vector<std::string> ids = contour->getModelMeshList();
        handed = contour->getChooseType() == 0 && !show ? ids : ownerIds(scene, ids, true);
    } else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation)) {
        const std::vector<std::string> ids = chamfer->getModelMeshList();
        handed = chamfer->getChooseType() == 0 ? ids : ownerIds(scene, ids, false);
    } else {
        return;
    }
    for (const std::string& id : handed)
        setLook(id, show);
}

void SceneVisibility::setLook(const std::string& id, bool show)
{
    Scene* scene = mainScene();
    if (Mesh* mesh = scene ? scene->getMeshById(id) : nullptr)
        setLook(mesh, show);
}

void SceneVisibility::setLook(Mesh* mesh, bool show)
{
    Scene* scene = mainScene();
    if (!mesh || !scene)
        return;
    lookOfRoot(mesh, show);
    const bool wholeTree = mesh->kind == MeshType::ModelLayer || mesh->kind == MeshType::Model;
    mesh->traverse([&](Mesh* node) {
        if (!node->geometry)
            return;
        if (show && node->kind == MeshType::TabMarker)
            return;
        if (!show)
            unselectGhost(*scene, node);
        lookOfNode(node, show, wholeTree);
    });
    if (!show)
        reselectRemaining(*scene);
}

void SceneVisibility::showDrawing(const std::string& id, bool show)
{
    Scene* scene = mainScene();
    Mesh* mesh = scene ? scene->getMeshById(id) : nullptr;
    if (mesh && mesh->kind == MeshType::Vector2D)
        mesh->show(show);
}

void SceneVisibility::showTree(const std::string& id, bool show, int pickMode)
{
    Scene* scene = mainScene();
    Mesh* root = scene ? scene->getMeshById(id) : nullptr;
    if (!root)
        return;
    root->show(show);
    if (pickMode == 1)
        root->pickable = false;
    else if (pickMode == 2)
        root->pickable = true;
    root->traverse([scene, show](Mesh* node) {
        if (!node->geometry)
            return;
        if (show) {
            // Holding-tab markers stay hidden.
            if (node->kind != MeshType::TabMarker)
                node->show(true);
            return;
        }
        unselectHidden(*scene, node);
        node->show(false);
    });
}

void SceneVisibility::showTabMarkers(const QList<support>& tabs, bool show)
{
    Scene* scene = mainScene();
    if (!scene)
        return;
    for (const support& tab : tabs)
        if (Mesh* marker = scene->getMeshById(tab.idmesh))
            marker->show(show);
}

void SceneVisibility::showRapids(const std::string& id, bool show)
{
    Scene* scene = mainScene();
    Mesh* mesh = scene ? scene->getMeshById(id) : nullptr;
    if (!mesh)
        return;
    if (auto* material = dynamic_cast<GCodeMaterial*>(mesh->material.get()))
        material->showOnlySlowMove = !show;
}

void SceneVisibility::showStockBoundary()
{
    ::applyStockBoundary(mainScene(), ProjectManager::getInstance().getProjectInfo().stStockInfo);
}

void SceneVisibility::syncStockBoundaryModels()
{
    ::syncStockBoundaryMembers(mainScene(), ProjectManager::getInstance().getProjectInfo());
}

void SceneVisibility::setBackground(float r, float g, float b)
{
    if (paintBackground)
        paintBackground(glm::vec3(r, g, b));
}

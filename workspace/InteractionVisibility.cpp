// Visibility of an operation's geometry: models of a 3D contour or 3D
// chamfer operation turned into pale, unpickable ghosts while the user
// chooses, and made solid again; single models and 2D shapes shown or
// hidden by id. Nothing here enters the undo history.
#include "workspace/Interaction.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "render/core/Material.h"
#include "scene/Mesh.h"
#include "scene/MeshLook.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

constexpr float kGhostOpacity = 0.2f;

void setLook(Mesh* mesh, float opacity, bool transparent)
{
    changeMeshLook(*mesh, [&](Material& material) {
        material.setOpacity(opacity);
        material.setTransparent(transparent);
    });
}

void solidLook(Mesh* mesh)
{
    setLook(mesh, 1.0f, false);
}

void ghostLook(Mesh* mesh)
{
    setLook(mesh, kGhostOpacity, true);
}

// STEP edges vanish instead of turning pale.
void invisibleEdgeLook(Mesh* mesh)
{
    setLook(mesh, 0.0f, true);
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

} // namespace

void Interaction::showOrtransparentModel(Paths* op, bool show)
{
    Scene* scene = getScene();
    if (!op || !scene)
        return;
    // The operation's class tells its kind: a record read without its type
    // number is still a 3D contour or a 3D chamfer.
    std::vector<std::string> handed;
    if (auto* contour = dynamic_cast<Contour3DPath*>(op)) {
        const std::vector<std::string> ids = contour->getModelMeshList();
        handed = contour->getChooseType() == 0 && !show ? ids : ownerIds(scene, ids, true);
    } else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(op)) {
        const std::vector<std::string> ids = chamfer->getModelMeshList();
        handed = chamfer->getChooseType() == 0 ? ids : ownerIds(scene, ids, false);
    } else {
        return;
    }
    for (const std::string& id : handed)
        showOrhideStepMesh(id, show);
}

void Interaction::showOrhideStepMesh(std::string id, bool show)
{
    Scene* scene = getScene();
    if (Mesh* mesh = scene ? scene->getMeshById(id) : nullptr)
        setStepShow(mesh, show);
}

void Interaction::setStepShow(std::string id, bool show)
{
    showOrhideStepMesh(std::move(id), show);
}

void Interaction::setStepShow(Mesh* mesh, bool show)
{
    Scene* scene = getScene();
    if (!mesh || !scene)
        return;
    const int rootKind = mesh->kind;
    if (rootKind == MeshType::Toolpath)
        mesh->pickable = false;
    const bool wholeTree = rootKind == MeshType::ModelLayer || rootKind == MeshType::Model;

    if (isSolidRoot(rootKind)) {
        show ? solidLook(mesh) : ghostLook(mesh);
        mesh->pickable = show;
    } else if (rootKind == MeshType::StepEdges) {
        show ? solidLook(mesh) : invisibleEdgeLook(mesh);
    }

    std::vector<Mesh*>& selected = scene->selectedMeshes;
    mesh->traverse([&](Mesh* node) {
        if (!node->geometry)
            return;
        if (show && node->kind == MeshType::TabMarker)
            return;
        if (!show && selected.size() > 1) {
            const auto found = std::find(selected.begin(), selected.end(), node);
            if (found != selected.end()) {
                // Its own material back, so it is not drawn as selected.
                scene->unselectMesh(node);
                selected.erase(found);
            }
        }
        if (node->kind == MeshType::StepModel || wholeTree) {
            show ? solidLook(node) : ghostLook(node);
            node->pickable = show;
        }
        if (node->kind == MeshType::StepEdges)
            show ? solidLook(node) : invisibleEdgeLook(node);
        if (node->kind == MeshType::Toolpath)
            node->pickable = false;
    });
    if (show)
        return;
    if (selected.empty()) {
        scene->unselectMeshes();
    } else {
        // Selected afresh (not added to itself, which would list every
        // mesh twice).
        const std::vector<Mesh*> remaining = selected;
        scene->selectMeshes(remaining, true);
    }
}

void Interaction::setNormal2DShow(std::string id, bool show)
{
    Scene* scene = getScene();
    Mesh* mesh = scene ? scene->getMeshById(id) : nullptr;
    if (mesh && mesh->kind == MeshType::Vector2D)
        mesh->show(show);
}

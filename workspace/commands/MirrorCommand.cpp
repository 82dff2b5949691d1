#include "workspace/commands/MirrorCommand.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/commands/CreationNodes.h"

#include <algorithm>

namespace {

QList<Graphics*>& mirroredModelLayers()
{
    return ProjectManager::getInstance().getProjectInfo().lst3DModels;
}

constexpr int kStepKinds = MeshType::StepModel | MeshType::StepEdges;

} // namespace

MirrorCommand::MirrorCommand(Scene* scene, std::vector<Mesh*> meshes,
                             const std::vector<glm::mat4>& oldMatrices,
                             const std::vector<glm::mat4>& newMatrices, bool createCopy,
                             bool aboutObjectCentre)
    : scene(scene), meshes(std::move(meshes)), oldMatrices(oldMatrices), newMatrices(newMatrices),
      createCopy(createCopy), aboutObjectCentre(aboutObjectCentre)
{
}

MirrorCommand::~MirrorCommand()
{
    if (!layersDetached)
        return;
    for (Graphics* layer : createdLayers)
        delete layer;
}

void MirrorCommand::redo()
{
    if (!scene)
        return;
    if (createCopy && !created.empty())
        reattachCopies();
    else if (!createCopy)
        mirrorInPlace();
    else
        makeCopies();
    restoreCreatedModelLayers();
}

void MirrorCommand::undo()
{
    if (!scene)
        return;
    if (!createCopy) {
        for (std::size_t i = 0; i < meshes.size() && i < oldMatrices.size(); ++i)
            if (meshes[i])
                creation::setWorldMatrix(meshes[i], oldMatrices[i]);
        return;
    }
    // Retired: the scene destroys the copies once no redo can bring them back.
    for (Mesh* copy : created) {
        copy->show(false);
        scene->retire(copy);
    }
    if (createdLayers.empty())
        return;
    QList<Graphics*> layers = mirroredModelLayers();
    for (Graphics* layer : createdLayers)
        layers.removeAll(layer);
    mirroredModelLayers() = layers;
    layersDetached = true;
    creation::notifyModelLayersChanged();
}

void MirrorCommand::mirrorInPlace()
{
    for (std::size_t i = 0; i < meshes.size() && i < newMatrices.size(); ++i)
        if (meshes[i])
            creation::setWorldMatrix(meshes[i], newMatrices[i]);
    std::vector<Mesh*>& selected = scene->selectedMeshes;
    if (selected.size() > 1) {
        glm::AABB box;
        for (Mesh* mesh : selected) {
            if (!mesh || mesh->kind == MeshType::TabMarker)
                continue;
            mesh->updateBoundingBox();
            box.extend(mesh->getWorldBounds());
        }
        if (Mesh* highlight = scene->getMeshByName("highlightbox"))
            if (!box.isEmpty())
                MeshHelper::updateMeshCubePt(highlight, box.min, box.max);
    } else if (selected.size() == 1 && selected.front()) {
        selected.front()->updateBoundingBox();
    }
}

void MirrorCommand::reattachCopies()
{
    for (Mesh* copy : created) {
        scene->unretire(copy);
        copy->show(true);
        Mesh* parent = nullptr;
        if (copy->kind & (MeshType::Model | kStepKinds))
            parent = copy->parent ? copy->parent : creation::activeCoordinateNode(scene);
        else
            parent = creation::currentLayerNode(scene);
        if (parent)
            parent->add(copy);
    }
}

void MirrorCommand::makeCopies()
{
    Sigs* hub = Sigs::get();
    Mesh* lastStepParent = nullptr;
    Mesh* nodeClone = nullptr;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        Mesh* mesh = meshes[i];
        if (!mesh)
            continue;
        const bool hasMatrix = i < newMatrices.size();
        Mesh* copy = nullptr;
        if (mesh->kind & MeshType::Model) {
            copy = mesh->clone();
            copy->name = MeshHelper::makeMirrorCloneName(mesh->name);
            int id = -1;
            hub->sigModelMirrored(copy, id);
            copy->setColor(scene->modelLayerColor, true);
            if (Mesh* node = creation::currentModelLayerNode(scene))
                node->add(copy);
            if (hasMatrix) {
                creation::setWorldMatrix(copy, newMatrices[i]);
                copy->applyMatrix();
            }
            recordCreatedModelLayer(id);
        } else if (mesh->kind & kStepKinds) {
            Mesh* stepParent = mesh->parent;
            if (creation::isStepModelWithFaceData(stepParent)) {
                if (stepParent != lastStepParent || !nodeClone) {
                    nodeClone = stepParent->clone();
                    for (Mesh* child : nodeClone->children)
                        delete child;
                    nodeClone->children.clear();
                    int id = 0;
                    hub->sigModelMirrored(nodeClone, id);
                    recordCreatedModelLayer(id);
                    lastStepParent = stepParent;
                }
                copy = mesh->clone();
                nodeClone->add(copy);
            } else {
                copy = mesh->clone();
                int id = 0;
                if (creation::isStepModelWithFaceData(copy)) {
                    hub->sigModelMirrored(copy, id);
                } else {
                    copy->name = MeshHelper::makeMirrorCloneName(mesh->name);
                    hub->sigModelMirrored(copy, id);
                    if (Mesh* node = creation::currentModelLayerNode(scene))
                        node->add(copy);
                }
                recordCreatedModelLayer(id);
            }
            if (hasMatrix) {
                creation::setWorldMatrix(copy, newMatrices[i]);
                copy->applyMatrix();
            }
        } else {
            copy = mesh->clone();
            copy->setColor(scene->activeLayerColor, true);
            if (Mesh* layer = creation::currentLayerNode(scene))
                layer->add(copy);
            if (hasMatrix) {
                creation::setWorldMatrix(copy, newMatrices[i]);
                copy->applyMatrix();
            }
            copy->updateBoundingBox();
        }
        created.push_back(copy);
        scene->unselectMesh(copy);
    }
}

void MirrorCommand::recordCreatedModelLayer(int id)
{
    if (id < 0 || !scene)
        return;
    const QList<Graphics*>& layers = mirroredModelLayers();
    for (int position = 0; position < layers.size(); ++position) {
        Graphics* layer = layers[position];
        if (!layer || layer->getId() != id)
            continue;
        if (std::find(createdLayers.begin(), createdLayers.end(), layer) == createdLayers.end()) {
            createdLayers.push_back(layer);
            createdLayerPositions.push_back(position);
        }
        return;
    }
}

void MirrorCommand::restoreCreatedModelLayers()
{
    if (createdLayers.empty())
        return;
    QList<Graphics*> layers = mirroredModelLayers();
    bool inserted = false;
    for (std::size_t i = 0; i < createdLayers.size(); ++i) {
        Graphics* layer = createdLayers[i];
        if (layers.contains(layer))
            continue;
        const int position = i < createdLayerPositions.size() ? createdLayerPositions[i] : -1;
        layers.insert(position < 0 || position > layers.size() ? layers.size() : position, layer);
        inserted = true;
    }
    layersDetached = false;
    if (!inserted)
        return;
    mirroredModelLayers() = layers;
    creation::notifyModelLayersChanged();
}

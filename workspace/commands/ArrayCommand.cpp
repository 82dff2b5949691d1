#include "workspace/commands/ArrayCommand.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/commands/CreationNodes.h"

#include <algorithm>
#include <string>

namespace {

constexpr GraphicsType kModelLayerType = static_cast<GraphicsType>(3);

bool listed(const std::vector<std::string>& uuids, const std::string& uuid)
{
    return std::find(uuids.begin(), uuids.end(), uuid) != uuids.end();
}

// Whether the mesh or an ancestor below its coordinate system is listed.
bool listedWithAncestors(const std::vector<std::string>& uuids, const Mesh* mesh)
{
    for (const Mesh* node = mesh; node && !(node->kind & MeshType::Coordinate); node = node->parent)
        if (listed(uuids, node->uuid))
            return true;
    return false;
}

// The first layer (of `type`, or of any type when `anyType`) that lists the
// source or one of its ancestors.
Graphics* firstOwner(const QList<Graphics*>& layers, bool anyType, GraphicsType type,
                     const Mesh* source)
{
    for (Graphics* layer : layers)
        if (layer && (anyType || layer->getType() == type) &&
            listedWithAncestors(layer->getMeshesUuidList(), source))
            return layer;
    return nullptr;
}

} // namespace

ArrayCommand::ArrayCommand(Scene* scene, std::vector<Mesh*> clones, std::vector<Mesh*> parents,
                           std::vector<Mesh*> sources)
    : scene(scene), clones(std::move(clones)), parents(std::move(parents)),
      sources(std::move(sources))
{
}

void ArrayCommand::redo()
{
    if (!scene)
        return;
    Mesh* system = creation::activeCoordinateNode(scene);
    for (std::size_t i = 0; i < clones.size(); ++i) {
        Mesh* clone = clones[i];
        if (!clone)
            continue;
        Mesh* parent = i < parents.size() && parents[i] ? parents[i] : system;
        scene->unretire(clone);
        if (parent)
            parent->add(clone);
        scene->unselectMesh(clone);
        auto& selected = scene->selectedMeshes;
        selected.erase(std::remove(selected.begin(), selected.end(), clone), selected.end());
    }
    bindImageCloneUuids(true);
}

void ArrayCommand::undo()
{
    if (!scene)
        return;
    bindImageCloneUuids(false);
    // Retired: the scene destroys the clones once no redo can bring them back.
    for (Mesh* clone : clones)
        if (clone)
            scene->retire(clone);
}

void ArrayCommand::bindImageCloneUuids(bool bind)
{
    ProjectManager& projects = ProjectManager::getInstance();
    const std::size_t count = std::min(clones.size(), sources.size());
    for (std::size_t i = 0; i < count; ++i) {
        Mesh* clone = clones[i];
        Mesh* source = sources[i];
        Coordinates* system = projects.getCurCoordinates();
        if (!clone || !source || !system)
            continue;
        // Image, drawing and board layers alike: a drawing's copies belong to
        // its drawing layer as an image's to its image layer.
        Graphics* owner = firstOwner(system->getGraphics(), true, kModelLayerType, source);
        if (!owner)
            owner =
                firstOwner(projects.getProjectInfo().lst3DModels, false, kModelLayerType, source);
        if (!owner)
            continue;
        std::vector<std::string> uuids = owner->getMeshesUuidList();
        if (bind) {
            if (listedWithAncestors(uuids, clone))
                continue;
            uuids.push_back(clone->uuid);
        } else {
            uuids.erase(std::remove(uuids.begin(), uuids.end(), clone->uuid), uuids.end());
        }
        owner->setMeshesUuidList(std::move(uuids));
    }
}

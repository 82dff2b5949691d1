#include "workspace/commands/DeleteCommand.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

constexpr int kModelNodeKinds = MeshType::Model | MeshType::StepModel | MeshType::StepEdges;

// The first ancestor that is a model, STEP model or STEP part node.
Mesh* owningModelNode(const Mesh& mesh)
{
    for (Mesh* up = mesh.parent; up; up = up->parent)
        if (up->kind & kModelNodeKinds)
            return up;
    return nullptr;
}

} // namespace

DeleteCommand::DeleteCommand(Scene* target, const std::vector<Mesh*>& chosen)
    : scene(target), meshes(chosen)
{
}

void DeleteCommand::redo()
{
    deletedUuids.clear();
    placements.clear();
    groupMemberships.clear();
    if (!scene)
        return;
    std::vector<Mesh*> owners;
    for (Mesh* mesh : meshes) {
        if (!mesh) {
            placements.emplace_back();
            continue;
        }
        deletedUuids.push_back(mesh->uuid);
        for (std::size_t group = 0; group < scene->meshGroups.size(); ++group) {
            std::vector<Mesh*>& members = scene->meshGroups[group];
            const auto found = std::find(members.begin(), members.end(), mesh);
            if (found == members.end())
                continue;
            members.erase(found);
            groupMemberships.emplace_back(static_cast<int>(group), mesh);
        }
        placements.push_back(takeOutOfScene(*scene, mesh));
        Mesh* owner = owningModelNode(*mesh);
        if (owner && std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    }
    // A model node left without children counts as deleted for its layers,
    // although the node itself stays in the scene.
    for (Mesh* owner : owners)
        if (owner->children.empty())
            deletedUuids.push_back(owner->uuid);
    reportModelLayers(layerNames, layerColours, false, deletedUuids);
    if (Mesh* box = scene->getMeshByName("highlightbox"))
        box->show(false);
}

void DeleteCommand::undo()
{
    if (!scene)
        return;
    for (const auto& [group, mesh] : groupMemberships) {
        if (group >= 0 && static_cast<std::size_t>(group) < scene->meshGroups.size())
            scene->meshGroups[static_cast<std::size_t>(group)].push_back(mesh);
    }
    for (std::size_t i = 0; i < meshes.size() && i < placements.size(); ++i)
        putBackIntoScene(*scene, meshes[i], placements[i]);
    if (layerUuidLists.empty()) {
        reportModelLayers(layerNames, layerColours, true, deletedUuids);
        return;
    }
    // Each layer gets back its own list, so no layer lists another's meshes.
    restoreModelLayersEach(layerNames, layerColours, glm::vec3(1.0f), [this](int id) {
        const auto found = layerUuidLists.find(id);
        return found != layerUuidLists.end() ? found->second : std::vector<std::string>();
    });
}

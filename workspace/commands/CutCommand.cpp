/*
 * Moves meshes from the scene to the clipboard and remembers where they were. redo() also reads
 * the layer names, uuids and colours, which the constructor does not fill, so they must be set
 * before it runs.
 */
#include "workspace/commands/CutCommand.h"

#include "scene/Scene.h"
#include "workspace/commands/ClipboardName.h"

CutCommand::CutCommand(Scene* target, const std::vector<Mesh*>& chosen)
    : scene(target), meshes(chosen)
{
    name = clipboardCommandName(meshes);
}

void CutCommand::redo()
{
    if (!scene)
        return;
    scene->clipboardMeshes = meshes;
    scene->clipboardLayerNames = layerNames;
    scene->clipboardLayerNodeIds = layerUuids;
    scene->clipboardLayerColors = layerColours;
    scene->clipboardFromCut = true;
    // Emptied first, so that after a repeated redo placement i still belongs to mesh i, as undo()
    // relies on.
    placements.clear();
    for (Mesh* mesh : meshes)
        placements.push_back(takeOutOfScene(*scene, mesh));
    std::vector<std::string> uuids;
    for (const auto& entry : layerUuids)
        uuids.push_back(entry.second);
    reportModelLayers(layerNames, layerColours, false, uuids);
}

void CutCommand::undo()
{
    if (!scene)
        return;
    for (std::size_t i = 0; i < meshes.size() && i < placements.size(); ++i)
        putBackIntoScene(*scene, meshes[i], placements[i]);
    scene->clipboardMeshes.clear();
    restoreModelLayersEach(layerNames, layerColours, glm::vec3(1.0f), [this](int id) {
        const auto found = layerUuids.find(id);
        // A layer id without a recorded uuid yields an empty list rather than a list holding an
        // empty uuid.
        if (found == layerUuids.end() || found->second.empty())
            return std::vector<std::string>();
        return std::vector<std::string>{found->second};
    });
}

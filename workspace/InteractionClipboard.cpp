// Copy, cut and paste of the selection, each an undo step.
#include "workspace/Interaction.h"

#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/ModelLayerRecords.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/CopyCommand.h"
#include "workspace/commands/CutCommand.h"
#include "workspace/commands/PasteCommand.h"

#include <QDebug>

// Each method builds a command from the selected or clipboard meshes and adds it to the
// CommandManager, and does nothing without a scene or with an empty list. Cutting first collects
// the layer names, uuids and colours of the selected models, so that the command carries them
// along with the meshes.
void Interaction::copySelection()
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    CommandManager::instance()->add(new CopyCommand(scene, scene->selectedMeshes));
}

void Interaction::cutSelection()
{
    Scene* scene = getScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    qDebug() << "CutCommand";
    ModelLayerRecord layers;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // Only models and step models have layers to record; other selected meshes are cut without any
    // layer data.
    for (Mesh* mesh : scene->selectedMeshes)
        if (mesh && (mesh->kind == MeshType::Model || mesh->kind == MeshType::StepModel))
            recordModelLayers(project, *mesh, layers);
    auto* command = new CutCommand(scene, scene->selectedMeshes);
    // The layer data is filled in before add, so that the manager receives a complete command.
    command->layerNames = layers.names;
    command->layerUuids = layers.firstUuids;
    command->layerColours = layers.coloursInIdOrder();
    CommandManager::instance()->add(command);
}

void Interaction::pasteSelection()
{
    Scene* scene = getScene();
    if (!scene || scene->clipboardMeshes.empty())
        return;
    // The command's own shift places the copies.
    CommandManager::instance()->add(
        new PasteCommand(scene, scene->clipboardMeshes, glm::vec3(0.0f), false));
}

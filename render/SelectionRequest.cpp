/*
 * Clears the selection before announcing it empty, so listeners find the scene already unselected;
 * other lists go through a command that lives only for this call.
 */
#include "render/SelectionRequest.h"

#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "workspace/commands/SelectCommand.h"

void applySelectionRequest(Scene& scene, const std::vector<Mesh*>& meshes)
{
    if (meshes.empty()) {
        scene.unselectMeshes();
        Sigs::get()->sigSelectEndMeshes(std::vector<Mesh*>());
        return;
    }
    SelectCommand command(&scene, meshes, true);
    command.redo();
}

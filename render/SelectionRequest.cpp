#include "SelectionRequest.h"

#include "Scene.h"
#include "SelectCommand.h"
#include "Sigs.h"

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

/*
 * Moves the selected meshes to the world matrices a callback supplies and records them all as one
 * undo step. A mesh for which the callback returns nothing is left out, and if none moved, no step
 * is added.
 */
#include "workspace/SelectedTransformUndo.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"

#include <vector>

void transformSelectedWithUndo(Scene* scene,
                               const std::function<std::optional<glm::mat4>(Mesh&)>& newWorld,
                               const std::function<void()>& rebindGizmo)
{
    if (!scene)
        return;
    std::vector<Mesh*> meshes;
    std::vector<glm::mat4> before, after;
    for (Mesh* mesh : scene->selectedMeshes) {
        if (!mesh)
            continue;
        // Read before setTransform replaces it; the three lists grow together, so one index means
        // one mesh.
        const glm::mat4 old = mesh->worldMatrix;
        const std::optional<glm::mat4> moved = newWorld(*mesh);
        if (!moved)
            continue;
        mesh->setTransform(*moved, true);
        meshes.push_back(mesh);
        before.push_back(old);
        after.push_back(*moved);
    }
    if (meshes.empty())
        return;
    auto* command = new TransCommand(meshes, before, after);
    command->operationKind = 1;
    command->redo();
    CommandManager::instance()->add(command);
    if (rebindGizmo)
        rebindGizmo();
}

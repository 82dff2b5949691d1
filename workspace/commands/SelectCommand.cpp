/*
 * Builds the command's label from the first mesh, then passes selecting and clearing on to the
 * scene.
 */
#include "workspace/commands/SelectCommand.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <fmt/format.h>

#include <utility>

SelectCommand::SelectCommand(Scene* target, std::vector<Mesh*> chosen, bool replaceSelection)
    : scene(target), meshes(std::move(chosen)), replace(replaceSelection)
{
    const std::string first = !meshes.empty() && meshes.front() ? meshes.front()->name : "";
    // One mesh named "a" gives "select mesh[a]", two give "select meshes[a...]"; a null first mesh
    // leaves the brackets without a name.
    name = meshes.size() == 1 ? fmt::format("select mesh[{}]", first)
                              : fmt::format("select meshes[{}...]", first);
}

void SelectCommand::redo()
{
    if (scene)
        scene->selectMeshes(meshes, replace);
}

void SelectCommand::undo()
{
    if (scene)
        scene->unselectMeshes();
}

/*
 * Looks a mesh up by uuid and takes it out of scene and selection; deleting builds on taking.
 */
#include "scene/SceneMeshRemoval.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>

Mesh* takeMeshOutOfScene(Scene& scene, const std::string& uuid)
{
    Mesh* mesh = scene.getMeshById(uuid);
    if (mesh == nullptr)
        return nullptr;
    scene.remove(mesh);
    auto& selected = scene.selectedMeshes;
    // Drops every entry for the mesh, should it be listed twice.
    selected.erase(std::remove(selected.begin(), selected.end(), mesh), selected.end());
    return mesh;
}

bool deleteMeshFromScene(Scene& scene, const std::string& uuid)
{
    Mesh* mesh = takeMeshOutOfScene(scene, uuid);
    delete mesh;
    return mesh != nullptr;
}

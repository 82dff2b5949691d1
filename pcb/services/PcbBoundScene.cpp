/*
 * Asks the workspace registry for the scene on each call and resolves mesh ids against it, so no
 * scene pointer is kept between calls.
 */
#include "pcb/services/PcbBoundScene.h"

#include "scene/Scene.h"
#include "workspace/commands/WorkspaceServices.h"

namespace pcbscene {

Scene* bound()
{
    return WorkspaceServices::get().scene();
}

std::vector<Mesh*> meshesWithIds(const std::vector<std::string>& uuids)
{
    std::vector<Mesh*> meshes;
    Scene* scene = bound();
    if (!scene)
        return meshes;
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene->getMeshById(uuid))
            meshes.push_back(mesh);
    return meshes;
}

} // namespace pcbscene

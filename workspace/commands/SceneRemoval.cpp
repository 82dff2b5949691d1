#include "workspace/commands/SceneRemoval.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <algorithm>

bool parentLists(const Mesh& parent, const Mesh* child)
{
    return std::find(parent.children.begin(), parent.children.end(), child) !=
           parent.children.end();
}

MeshPlacement takeOutOfScene(Scene& scene, Mesh* mesh)
{
    MeshPlacement placement;
    if (!mesh)
        return placement;
    // A mesh whose parent no longer lists it is already out; recording the
    // parent would put it back where it was not.
    if (mesh->parent) {
        if (parentLists(*mesh->parent, mesh))
            placement.parent = mesh->parent;
    } else {
        placement.layer = scene.findMeshName(mesh);
    }
    mesh->show(false);
    // A mesh taken out of the scene is retired: the scene destroys it once
    // no undo step can put it back. One that was nowhere is not the scene's.
    if (placement.parent || !placement.layer.empty())
        scene.retire(mesh);
    else
        scene.remove(mesh);
    return placement;
}

void putBackIntoScene(Scene& scene, Mesh* mesh, const MeshPlacement& placement)
{
    if (!mesh)
        return;
    scene.unretire(mesh);
    mesh->show(true);
    if (placement.parent) {
        if (!parentLists(*placement.parent, mesh))
            placement.parent->add(mesh);
    } else if (!placement.layer.empty()) {
        scene.add(placement.layer, mesh);
    }
}

void reportModelLayers(const ModelLayerNames& names, const ModelLayerColours& colours, bool restore,
                       const std::vector<std::string>& uuids)
{
    Sigs::get()->sigModelLayersChanged(names, colours, restore, uuids);
}

void restoreModelLayersEach(const ModelLayerNames& names, const ModelLayerColours& colours,
                            const glm::vec3& fallback,
                            const std::function<std::vector<std::string>(int id)>& uuidsOf)
{
    std::size_t position = 0;
    for (const auto& [id, name] : names) {
        const glm::vec3 colour = position < colours.size() ? colours[position] : fallback;
        Sigs::get()->sigModelLayersChanged({{id, name}}, {colour}, true, uuidsOf(id));
        ++position;
    }
}

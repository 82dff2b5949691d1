/*
 * Finds the coordinate layer by name and walks the tree under each of its nodes, gathering
 * pointers to the meshes that qualify.
 */
#include "toolpath/engine/SceneModels.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace OffsetEngine {

std::vector<Mesh*> all3DModelMeshes(Scene& scene)
{
    std::vector<Mesh*> models;
    const auto layer = scene.layers.find(scene.coordinateLayerName);
    if (layer == scene.layers.end())
        return models;
    for (Mesh* node : layer->second) {
        if (node == nullptr)
            continue;
        node->traverse([&](Mesh* mesh) {
            // The kinds are bits, so either one is enough even when other bits are set.
            if ((mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0 &&
                mesh->geometry != nullptr)
                models.push_back(mesh);
        });
    }
    return models;
}

} // namespace OffsetEngine

#include "workspace/commands/OpenedMeshes.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr int kOpenedKeepsPosition = MeshType::Model | MeshType::StepModel | MeshType::StepEdges;

} // namespace

std::vector<std::string> addOpenedMeshes(Scene& scene, const std::vector<Mesh*>& meshes, bool lift)
{
    std::vector<std::string> ids;
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        if (!scene.addToCoordinate(mesh))
            scene.addNoSave(mesh);
        ids.push_back(mesh->uuid);
        if (!lift || (mesh->kind & kOpenedKeepsPosition) != 0)
            continue;
        Mesh* grid = scene.getMeshByName("grid");
        const glm::AABB box = grid ? grid->getWorldBounds() : glm::AABB();
        const float h = box.isEmpty() ? 0.0f : (box.max.z - box.min.z) / 2.0f;
        mesh->setTransform(
            glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, h)) * mesh->localMatrix, false);
    }
    return ids;
}

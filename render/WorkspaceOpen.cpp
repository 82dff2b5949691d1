// The one door through which imported files enter the workspace: the loader
// builds the meshes, the active coordinate system takes them, and flat
// content (drawings, images, board layers) is lifted onto the work area.
#include "Application.h"

#include "LoadingManager.h"
#include "Mesh.h"
#include "MeshType.h"
#include "Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr int kKeepsPosition = MeshType::Model | MeshType::StepModel | MeshType::StepEdges;

} // namespace

std::vector<std::string> Application::open(const std::wstring& path, const LoadFormat& format,
                                           bool place)
{
    std::vector<std::string> ids;
    if (!loadingManager || !scene)
        return ids;
    for (Mesh* mesh : loadingManager->load(path, format, false)) {
        if (!mesh)
            continue;
        // Without an active coordinate system the scene refuses the mesh;
        // it then stays with the workspace's helpers rather than be lost.
        if (!scene->addToCoordinate(mesh))
            scene->addNoSave(mesh);
        ids.push_back(mesh->uuid);
        if (!place || (mesh->kind & kKeepsPosition) != 0)
            continue;
        Application* owner = this_instance ? this_instance : this;
        const glm::AABB grid = owner->getGridSize();
        const float lift = grid.isEmpty() ? 0.0f : (grid.max.z - grid.min.z) / 2.0f;
        mesh->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, lift)) *
                               mesh->localMatrix,
                           false);
    }
    return ids;
}

/*
 * Finds the scene objects that pocket roughing works on and measures them in the active work
 * frame. Ids become meshes of the main scene, and those meshes are then gathered under the root
 * object each belongs to. The two box functions take the scene from the caller and bring world
 * positions into the frame with the inverse of the active coordinate node's world matrix. Nothing
 * is kept between calls, and a missing scene or node gives an empty result.
 */
#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <glm/matrix.hpp>

#include <unordered_map>
#include <unordered_set>

namespace PocketRoughObjects {

Scene* mainScene()
{
    SceneView* view = SceneView::current();
    return view != nullptr ? view->mainScene : nullptr;
}

std::vector<Mesh*> resolveObjectMeshes(const std::vector<std::string>& ids)
{
    std::vector<Mesh*> meshes;
    Scene* scene = mainScene();
    if (scene == nullptr || ids.empty())
        return meshes;
    meshes.reserve(ids.size());
    for (const std::string& id : ids)
        if (Mesh* mesh = scene->getMeshById(id))
            meshes.push_back(mesh);
    return meshes;
}

// With a chain A > B > C > D, starting at D climbs to C and then B, and stops there because B's
// parent A has no parent.
Mesh* rootObjectOf(Mesh* mesh)
{
    if (mesh == nullptr)
        return nullptr;
    while (mesh->parent != nullptr && mesh->parent->parent != nullptr)
        mesh = mesh->parent;
    return mesh;
}

std::vector<std::vector<Mesh*>> groupMeshesByRootObject(const std::vector<Mesh*>& meshes)
{
    std::vector<std::vector<Mesh*>> groups;
    std::unordered_set<const Mesh*> seen;
    std::unordered_map<const Mesh*, std::size_t> groupOfRoot;
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr || !seen.insert(mesh).second)
            continue;
        // A new root is given the index its group is about to take, so the group must be appended
        // right after. Input a1, b1, a2, a1 gives {a1, a2} and {b1}; no group is ever empty.
        const auto [at, added] = groupOfRoot.try_emplace(rootObjectOf(mesh), groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(mesh);
    }
    return groups;
}

void buildCompleteModelBoundsInCurrentCoordinate(Scene* scene, Mesh* root, glm::AABB& box)
{
    // Cleared before any early return, so the caller's old box never passes for a result.
    box = glm::AABB();
    AxisNodeMesh* node =
        scene != nullptr ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (node == nullptr || root == nullptr)
        return;
    const glm::mat4 toFrame = glm::inverse(node->worldMatrix);
    root->traverse([&](Mesh* mesh) {
        if ((mesh->kind & (MeshType::Model | MeshType::StepModel)) == 0 ||
            mesh->geometry == nullptr)
            return;
        const glm::mat4 m = toFrame * mesh->worldMatrix;
        // Transforms every vertex rather than the corners of a box, so the extent stays tight when
        // the frame is rotated against the model.
        for (const glm::vec3& p : mesh->geometry->position.data)
            box.extend(glm::vec3(m * glm::vec4(p, 1.0f)));
    });
}

glm::AABB stockBoxInCurrentCoordinate(Scene* scene)
{
    AxisNodeMesh* node =
        scene != nullptr ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    Mesh* grid = scene != nullptr ? scene->getMeshByName("grid") : nullptr;
    glm::AABB box;
    if (node == nullptr || grid == nullptr)
        return box;
    const glm::AABB world = grid->getWorldBounds();
    if (world.isEmpty())
        return box;
    // The two corners alone, as the workspace takes its stock box: the work
    // frame is a translation of the world, or the stock is set up in it.
    const glm::mat4 toFrame = glm::inverse(node->worldMatrix);
    box.extend(glm::vec3(toFrame * glm::vec4(world.min, 1.0f)));
    box.extend(glm::vec3(toFrame * glm::vec4(world.max, 1.0f)));
    return box;
}

} // namespace PocketRoughObjects

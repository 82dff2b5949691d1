/*
 * Looks up the current coordinate-system node or the stock mesh afresh on each call, keeping
 * nothing, and returns a neutral value when the scene or the lookup gives null.
 */
#include "toolpath/heightmap/engine/SceneFrame.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

namespace fbvh {

glm::mat4 worldToCoordinate(Scene* scene)
{
    // The matrix is read as it stands, so the node's transform must be current before the call.
    if (scene)
        if (AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId))
            return glm::inverse(node->worldMatrix);
    return glm::mat4(1.0f);
}

glm::vec3 coordinateOrigin(Scene* scene)
{
    if (scene)
        if (AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId))
            return node->getPosWorld();
    return glm::vec3(0.0f);
}

glm::AABB stockBox(Scene* scene)
{
    if (scene)
        if (Mesh* grid = scene->getMeshByName("grid"))
            return grid->getWorldBounds();
    return glm::AABB();
}

} // namespace fbvh

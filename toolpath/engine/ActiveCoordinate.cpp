/*
 * Resolves the active coordinate node through the scene on each call and falls back to world space
 * when the lookup yields null.
 */
#include "toolpath/engine/ActiveCoordinate.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

namespace OffsetEngine {

glm::mat4 activeCoordinateMatrix(Scene& scene)
{
    if (AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId))
        return node->worldMatrix;
    return glm::mat4(1.0f);
}

void addToActiveCoordinate(Scene& scene, Mesh* mesh)
{
    if (scene.addToCoordinate(mesh) == nullptr)
        scene.add(mesh);
}

} // namespace OffsetEngine
